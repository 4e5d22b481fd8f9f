/*
 * Answers window.external calls from page script. Call first decides whether the caller is one of
 * the program's own pages, then looks the name up in a fixed table. AddFavorite yields a request
 * to ask the user. IsLogin and GetUsername report the account only to internal pages; web pages
 * get the fixed WebPageAnswer. Unknown names yield kUnknownName and refused calls kNothing.
 */
#include "browsing/PageExternal.h"

#include "browsing/InternalPages.h"

namespace {

struct Member {
  const char16_t* name;
  int id;
};

// The order here is the order MemberNames reports; each entry is both listed and dispatched.
constexpr Member kMembers[] = {
    {u"AddFavorite", PageExternal::kAddFavorite},
    {u"IsLogin", PageExternal::kIsLogin},
    {u"GetUsername", PageExternal::kGetUsername},
};

PageExternal::Outcome Value(const QVariant& value) {
  return {PageExternal::Outcome::Kind::kValue, value, {}, {}};
}

// A page may only propose web addresses as favorites: a script or local
// address kept as a favorite would run or open wherever the user clicks it.
bool IsFavoriteAddress(const QString& address) {
  const QUrl url(address);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() &&
         (scheme == u"http" || scheme == u"https" || scheme == u"ftp");
}

PageExternal::Outcome AddFavorite(const PageExternal::Caller& caller, bool internal, const QVariantList& args) {
  // Exactly two strings, address then title, are accepted; anything else returns the default
  // Outcome of kind kNothing, so no dialog follows.
  if (args.size() != 2 || args[0].typeId() != QMetaType::QString || args[1].typeId() != QMetaType::QString) return {};
  // Web pages need a user action, so a page cannot pester the user with dialogs.
  if (!internal && !caller.user_activated) return {};
  const QString address = args[0].toString().trimmed();
  if (!IsFavoriteAddress(address)) return {};
  // simplified collapses whitespace runs before the cut, so a 2000-character title arrives as its
  // first 1024 characters.
  return {PageExternal::Outcome::Kind::kAskAddFavorite, {}, address,
          args[1].toString().simplified().left(PageExternal::kMaxTitleChars)};
}

}  // namespace

QStringList PageExternal::MemberNames() {
  QStringList names;
  for (const Member& member : kMembers) names.append(QString::fromUtf16(member.name));
  return names;
}

int PageExternal::DispatchId(const QString& name) {
  for (const Member& member : kMembers) {
    if (name == QStringView(member.name)) return member.id;
  }
  return kUnknownName;
}

bool PageExternal::IsInternalDocument(const QUrl& page_url, const QUrl& document_url) {
  return page_url.scheme() == internal_pages::kScheme && document_url.scheme() == internal_pages::kScheme;
}

PageExternal::Outcome PageExternal::Call(const Caller& caller, const QString& name, const QVariantList& args,
                                         const AccountProvider& account) {
  const bool internal = IsInternalDocument(caller.page_url, caller.document_url);
  const int id = DispatchId(name);
  switch (id) {
    case kAddFavorite:
      return AddFavorite(caller, internal, args);
    case kIsLogin:
      // An internal page with no account provider gets the web answer, false, rather than calling
      // an empty function.
      return Value(internal && account ? QVariant(account().logged_in) : WebPageAnswer(id));
    case kGetUsername:
      return Value(internal && account ? QVariant(account().user_id) : WebPageAnswer(id));
    default:
      return {Outcome::Kind::kUnknownName, {}, {}, {}};
  }
}

QVariant PageExternal::WebPageAnswer(int id) {
  switch (id) {
    case kIsLogin:
      return false;
    case kGetUsername:
      return QString();
    default:
      return {};
  }
}
