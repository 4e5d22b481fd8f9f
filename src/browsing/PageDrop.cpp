/*
 * Turns the data of a drop into the addresses to open. Each dropped URL is mapped to an address,
 * with a local shortcut file yielding the address inside it, and is kept only when openable.
 * Dropped text is tried only when there are no URLs at all. It must be a single blank-free word
 * that the address fixup accepts, and it gets a scheme added.
 */
#include "browsing/PageDrop.h"

#include <QMimeData>
#include <QUrl>

#include "browsing/AddressFixup.h"
#include "browsing/InternalPages.h"
#include "browsing/UrlShortcutFile.h"

namespace page_drop {

namespace {

// Script addresses ("javascript:", "data:") never open from a drop: they
// would run in whatever the new tab shows.
bool IsOpenable(const QString& address) {
  // Internal page names pass here without the scheme and host checks below.
  if (internal_pages::IsInternalName(address)) return true;
  const QUrl url(address);
  if (!url.isValid()) return false;
  const QString scheme = url.scheme();
  if (scheme == u"file") return true;
  return (scheme == u"http" || scheme == u"https" || scheme == u"ftp") && !url.host().isEmpty();
}

QString AddressOfUrl(const QUrl& url) {
  if (!url.isLocalFile()) return url.toString();
  const QString path = url.toLocalFile();
  return UrlShortcutFile::IsShortcutPath(path) ? UrlShortcutFile::AddressIn(path) : url.toString();
}

// A single line with no blanks inside that reads as an address.
QString AddressOfText(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty() || trimmed.size() > AddressFixup::kMaxFieldChars) return {};
  for (const QChar c : trimmed) {
    if (c.isSpace()) return {};
  }
  if (AddressFixup::IsKeywordText(trimmed) || !AddressFixup::IsAddressLike(trimmed)) return {};
  return AddressFixup::WithScheme(trimmed);
}

}  // namespace

QStringList AddressesToOpen(const QMimeData& data) {
  QStringList addresses;
  if (data.hasUrls()) {
    for (const QUrl& url : data.urls()) {
      const QString address = AddressOfUrl(url);
      if (IsOpenable(address)) addresses.append(address);
      // The count is checked after each append, so at most kMaxTabs addresses are kept; URLs that
      // were refused do not count toward it.
      if (addresses.size() == kMaxTabs) break;
    }
    return addresses;
  }
  if (data.hasText()) {
    const QString address = AddressOfText(data.text());
    if (IsOpenable(address)) addresses.append(address);
  }
  return addresses;
}

}  // namespace page_drop
