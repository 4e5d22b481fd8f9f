/*
 * Maps the running Windows version to a fixed name. Other systems get an empty name.
 */
#include "platform/OsVersion.h"

#include <QOperatingSystemVersion>

namespace platform {

QString OperatingSystemName() {
  const QOperatingSystemVersion version = QOperatingSystemVersion::current();
  if (version.type() != QOperatingSystemVersion::Windows) return {};
  // Versions after Windows 7 are not in the table and get no name.
  switch (version.majorVersion() * 10 + version.minorVersion()) {
    // The key is major × 10 + minor: version 5.1 gives 51, "WindowsXP", and 6.1 gives 61,
    // "Windows7".
    case 50: return QStringLiteral("Windows2000");
    case 51: return QStringLiteral("WindowsXP");
    case 52: return QStringLiteral("Windows2003");
    case 60: return QStringLiteral("Vista");
    case 61: return QStringLiteral("Windows7");
    default: return {};
  }
}

bool IsVistaOrLater() {
  // An empty name, as on any system that is not Windows, matches none of these and gives false.
  const QString name = OperatingSystemName();
  return name == u"Vista" || name == u"Windows7" || name == u"Windows2008";
}

}  // namespace platform
