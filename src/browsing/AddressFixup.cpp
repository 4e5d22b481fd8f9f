#include "browsing/AddressFixup.h"

#include "browsing/InternalPages.h"
#include "common/UrlText.h"

#include <algorithm>

namespace {

// Besides being prepended, this prefix is the test for text that is already wrapped: any text
// containing it is left as it is.
const QString kSitePrefix = QStringLiteral("http://www.");

}  // namespace

QString AddressFixup::Clean(QStringView field_text) {
  // Taking the smaller length keeps first() inside the view: a 3000-character field is cut to
  // kMaxFieldChars, and a 10-character one is kept whole.
  QString text = field_text.first(std::min(field_text.size(), kMaxFieldChars)).toString();
  text.remove(u' ');
  text.replace(u'。', u'.');
  return text;
}

bool AddressFixup::IsKeywordText(QStringView text) {
  if (!urltext::HasNonAscii(text)) return false;
  for (QStringView start : {u"http:", u"https:", u"www."}) {
    if (text.startsWith(start, Qt::CaseInsensitive)) return false;
  }
  return true;
}

bool AddressFixup::IsAddressLike(QStringView text) {
  if (IsKeywordText(text)) return false;
  for (QChar mark : {u':', u'/', u'\\', u'.'}) {
    if (text.contains(mark)) return true;
  }
  return text == u"localhost";
}

AddressFixup::Decision AddressFixup::Go(QStringView field_text, bool ctrl) {
  QString text = Clean(field_text);
  // A field of only blanks cleans to empty and yields the default Decision, kNothing with empty
  // text.
  if (text.isEmpty()) return {};
  if (ctrl) text = WithSiteSuffix(text, u".com");
  if (text == internal_pages::kBlank) text = internal_pages::kAboutBlank;
  return Decide(text);
}

AddressFixup::Decision AddressFixup::EnterWithModifiers(QStringView field_text, qsizetype selection_start,
                                                        qsizetype selection_end, bool shift) {
  // The tail is cut only for a non-empty selection that starts inside the text: "goo" + selected
  // "gle" (3..6) leaves "goo"; an empty or reversed selection keeps the whole text.
  if (selection_start >= 0 && selection_start < selection_end && selection_start < field_text.size()) {
    field_text = field_text.first(selection_start);
  }
  const QString text = Clean(field_text);
  if (text.isEmpty()) return {};
  // Shift picks ".net" whether or not Ctrl is held.
  return Decide(WithSiteSuffix(text, shift ? u".net" : u".com"));
}

QString AddressFixup::WithScheme(QStringView address) {
  if (address.contains(u"//")) return address.toString();
  if (address.contains(u':') && !StartsWithHostAndPort(address)) return address.toString();
  return QStringLiteral("http://") + address.toString();
}

bool AddressFixup::StartsWithHostAndPort(QStringView text) {
  // For "[::1]:80", "]:" is found at 4, so the colon is 5 and the host is "[::1]"; without "]:",
  // indexOf gives -1 and the colon becomes 0.
  const qsizetype colon = text.startsWith(u'[') ? text.indexOf(u"]:") + 1 : text.indexOf(u':');
  if (colon <= 0) return false;
  const QStringView host = text.first(colon);
  const bool is_host = host.startsWith(u'[') || host.compare(u"localhost", Qt::CaseInsensitive) == 0 ||
                       (host.contains(u'.') && !host.contains(u'/') && !host.contains(u'\\'));
  if (!is_host) return false;
  qsizetype end = colon + 1;
  while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') ++end;
  // "example.com:80abc" stops at 'a' and is rejected, while "example.com:80/x" or
  // "example.com:80#a" pass.
  return end == text.size() || text[end] == u'/' || text[end] == u'?' || text[end] == u'#';
}

QString AddressFixup::WithSiteSuffix(const QString& text, QStringView suffix) {
  if (text.contains(kSitePrefix)) return text;
  // The suffix is searched for anywhere, so "abc.community" already contains ".com" and gets no
  // suffix.
  return kSitePrefix + text + (text.contains(suffix) ? QString() : suffix.toString());
}

AddressFixup::Decision AddressFixup::Decide(const QString& text) {
  if (!IsAddressLike(text)) return {Decision::Action::kSearch, text};
  return {Decision::Action::kNavigate, WithScheme(text)};
}
