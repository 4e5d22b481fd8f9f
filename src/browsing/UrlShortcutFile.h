#pragma once

#include <QString>

// An Internet shortcut file (".url"): an INI file whose "[InternetShortcut]"
// section names the address with "URL=".
class UrlShortcutFile {
 public:
  // True for a path ending in ".url" (any case).
  static bool IsShortcutPath(const QString& path);
  // The address the file holds, blanks around it removed; empty when the
  // file cannot be read or names none.
  static QString AddressIn(const QString& path);
};
