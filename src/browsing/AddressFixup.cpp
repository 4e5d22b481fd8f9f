#include "browsing/AddressFixup.h"

#include "browsing/InternalPages.h"
#include "common/UrlText.h"

#include <algorithm>

namespace {

const QString kSitePrefix = QStringLiteral("http://www.");

}  // namespace

QString AddressFixup::Clean(QStringView field_text) {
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
  if (text.isEmpty()) return {};
  if (ctrl) text = WithSiteSuffix(text, u".com");
  if (text == internal_pages::kBlank) text = internal_pages::kAboutBlank;
  return Decide(text);
}

AddressFixup::Decision AddressFixup::EnterWithModifiers(QStringView field_text, qsizetype selection_start,
                                                        qsizetype selection_end, bool shift) {
  if (selection_start >= 0 && selection_start < selection_end && selection_start < field_text.size()) {
    field_text = field_text.first(selection_start);
  }
  const QString text = Clean(field_text);
  if (text.isEmpty()) return {};
  return Decide(WithSiteSuffix(text, shift ? u".net" : u".com"));
}

QString AddressFixup::WithScheme(QStringView address) {
  if (address.contains(u"//") || address.contains(u':')) return address.toString();
  return QStringLiteral("http://") + address.toString();
}

QString AddressFixup::WithSiteSuffix(const QString& text, QStringView suffix) {
  if (text.contains(kSitePrefix)) return text;
  return kSitePrefix + text + (text.contains(suffix) ? QString() : suffix.toString());
}

AddressFixup::Decision AddressFixup::Decide(const QString& text) {
  if (!IsAddressLike(text)) return {Decision::Action::kSearch, text};
  return {Decision::Action::kNavigate, WithScheme(text)};
}
