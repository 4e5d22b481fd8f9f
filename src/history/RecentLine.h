#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include "history/RecentPage.h"

// Lines of the Recent.ini lists. An address is stored as a key, so each "="
// in it is written as a blank and turned back into "=" when read.
namespace recentline {

QString StoredAddress(QStringView address);
QString AddressFromStored(QStringView stored);

// address "=" title
QString ToLine(const RecentPage& page);
// Splits at the first "="; a line without one is an address without title.
RecentPage FromLine(QStringView line);

// The leading lines that a section read into `buffer_chars` characters gives
// back whole: each line costs its length plus a terminator, the list one
// final terminator.
QStringList FitSection(const QStringList& lines, qsizetype buffer_chars);

}  // namespace recentline
