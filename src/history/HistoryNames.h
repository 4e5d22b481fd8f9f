#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

// Element names and attribute texts of History.cache.
namespace history_names {

// "Date" + year-month-day without leading zeros, e.g. "Date2011-5-3".
QString DayTag(QDate day);
// The date a day tag names; invalid when it names none.
QDate DateOfDayTag(QStringView tag);

// hour-minute-second without leading zeros, e.g. "9-5-0".
QString TimeText(QTime time);
// Midnight when the text is no such time.
QTime TimeOfText(QStringView text);

// The site a page is filed under: "计算机" for the program's own addresses
// (beginning with "Vello"), the host of an "http" address, otherwise the
// whole address.
QString SiteOf(QStringView address);
// "Domain" + site. Characters that cannot stand in an element name are
// written as their full-width forms (a blank as the ideographic space), so
// the tag still reads like the address.
QString SiteTag(QStringView site);
// The site a "Domain" tag names; empty for any other tag.
QString SiteOfTag(QStringView tag);

}  // namespace history_names
