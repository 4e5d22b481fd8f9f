#pragma once

#include <QString>

// The downloaded updater installs "UpdateVer"; it is newer than the installed
// "Version" when it sorts after it as plain text. Installers and the update
// service write both values and rely on that order, so this stays a text
// comparison ("1.6.0.10" is not newer than "1.6.0.9").
inline bool IsUpdateNewer(const QString& update_version, const QString& installed_version) {
  return QStringView(update_version).compare(installed_version, Qt::CaseSensitive) > 0;
}
