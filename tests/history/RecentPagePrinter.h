#pragma once

#include <QString>
#include <ostream>

#include "history/RecentPage.h"

// Lets test failures show texts rather than bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const RecentPage& page, std::ostream* out) {
  *out << '{' << page.address.toStdString() << " = " << page.title.toStdString() << '}';
}
