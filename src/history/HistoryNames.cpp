/*
 * Writes and reads the element names and attribute texts of the history file. Dates and times are
 * written as three numbers joined by '-'. Sites are written as element names, with characters that
 * may not stand in a name replaced by their full-width forms and turned back on reading. The
 * readers return an invalid date, midnight or an empty string when a text does not parse, so a
 * damaged name degrades instead of failing.
 */
#include "history/HistoryNames.h"

#include <QList>

#include "common/UrlText.h"

namespace history_names {
namespace {

constexpr QStringView kDayPrefix = u"Date";
constexpr QStringView kSitePrefix = u"Domain";
constexpr QStringView kNameEnders = u"<>=\\/?!\"';";
constexpr char16_t kIdeographicSpace = u'\u3000';
// '?' (0x3F) becomes U+FF1F on writing and comes back by subtracting the same offset.
constexpr char16_t kFullWidthOffset = 0xFEE0;  // U+FF01 - '!'

// Three numbers joined by '-'; false unless there are exactly three.
bool ParseTriple(QStringView text, int numbers[3]) {
  // No sign is ever read: "2011-5-3" gives three parts, while "2011--5-3" gives four and fails. An
  // empty part fails toInt.
  const QList<QStringView> parts = text.split(u'-');
  if (parts.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    numbers[i] = parts[i].toInt(&ok);
    if (!ok) return false;
  }
  return true;
}

}  // namespace

QString DayTag(QDate day) {
  return QStringLiteral("Date%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

QDate DateOfDayTag(QStringView tag) {
  int numbers[3];
  // "Date2011-5-3" leaves "2011-5-3", giving 2011, 5 and 3. Out-of-range numbers such as month 13
  // give an invalid QDate.
  if (!tag.startsWith(kDayPrefix) || !ParseTriple(tag.sliced(kDayPrefix.size()), numbers)) return {};
  return QDate(numbers[0], numbers[1], numbers[2]);
}

QString TimeText(QTime time) {
  return QStringLiteral("%1-%2-%3").arg(time.hour()).arg(time.minute()).arg(time.second());
}

QTime TimeOfText(QStringView text) {
  int numbers[3];
  if (!ParseTriple(text, numbers)) return QTime(0, 0);
  const QTime time(numbers[0], numbers[1], numbers[2]);
  return time.isValid() ? time : QTime(0, 0);
}

QString SiteOf(QStringView address) {
  if (address.startsWith(u"Vello")) return QStringLiteral("计算机");
  const QString host = urltext::HostOf(address);
  return host.isEmpty() ? address.toString() : host;
}

QString SiteTag(QStringView site) {
  QString tag = kSitePrefix.toString();
  tag.reserve(tag.size() + site.size());
  for (QChar c : site) {
    // Every kind of blank becomes U+3000, so a tab or line break reads back as a plain blank.
    if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
      tag += QChar(kIdeographicSpace);
    } else if (kNameEnders.contains(c)) {
      tag += QChar(c.unicode() + kFullWidthOffset);
    } else {
      tag += c;
    }
  }
  return tag;
}

QString SiteOfTag(QStringView tag) {
  if (!tag.startsWith(kSitePrefix)) return {};
  QString site;
  site.reserve(tag.size() - kSitePrefix.size());
  for (QChar c : tag.sliced(kSitePrefix.size())) {
    const char16_t narrow = c.unicode() - kFullWidthOffset;
    if (c == QChar(kIdeographicSpace)) {
      site += u' ';
    } else if (c.unicode() > kFullWidthOffset && kNameEnders.contains(QChar(narrow))) {
      site += QChar(narrow);
    } else {
      site += c;
    }
  }
  return site;
}

}  // namespace history_names
