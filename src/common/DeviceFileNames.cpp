/*
 * Checks a name's stem, cut at the first dot, trimmed and uppercased: " com1 .txt" gives "COM1"
 * and is true, while "COM0" and "COM10" are false.
 */
#include "common/DeviceFileNames.h"

#include <QStringList>

bool IsDeviceFileName(const QString& name) {
  static const QStringList kDevices = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                       QStringLiteral("NUL")};
  const QString stem = name.section(u'.', 0, 0).trimmed().toUpper();
  if (kDevices.contains(stem)) return true;
  return stem.size() == 4 && (stem.startsWith(u"COM") || stem.startsWith(u"LPT")) && stem[3] >= u'1' &&
         stem[3] <= u'9';
}
