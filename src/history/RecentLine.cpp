/*
 * Converts pages to and from the "address=title" lines of the Recent.ini lists, and trims a
 * section to the lines a fixed read buffer gives back whole.
 */
#include "history/RecentLine.h"

namespace recentline {

QString StoredAddress(QStringView address) {
  return address.toString().replace(u'=', u' ');
}

QString AddressFromStored(QStringView stored) {
  return stored.toString().replace(u' ', u'=');
}

QString ToLine(const RecentPage& page) {
  return StoredAddress(page.address) + u'=' + page.title;
}

RecentPage FromLine(QStringView line) {
  const qsizetype equals = line.indexOf(u'=');
  if (equals < 0) return {AddressFromStored(line), {}};
  return {AddressFromStored(line.first(equals)), line.sliced(equals + 1).toString()};
}

QStringList FitSection(const QStringList& lines, qsizetype buffer_chars) {
  QStringList fitting;
  // Starts at 1 for the list's final terminator. With a buffer of 10, "ab" brings the count to 4
  // and "cde" to 8, so both fit; a further "xy" reaches 11 and ends the loop.
  qsizetype used = 1;
  for (const QString& line : lines) {
    used += line.size() + 1;
    if (used > buffer_chars) break;
    fitting.append(line);
  }
  return fitting;
}

}  // namespace recentline
