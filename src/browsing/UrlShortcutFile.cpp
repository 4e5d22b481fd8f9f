/*
 * Recognises Internet shortcut files by their extension, and reads the address from the "URL" key
 * of their "InternetShortcut" section.
 */
#include "browsing/UrlShortcutFile.h"

#include "common/IniFile.h"

bool UrlShortcutFile::IsShortcutPath(const QString& path) {
  return path.endsWith(QStringLiteral(".url"), Qt::CaseInsensitive);
}

QString UrlShortcutFile::AddressIn(const QString& path) {
  return IniFile(path).ReadString(u"InternetShortcut", u"URL").trimmed();
}
