/*
 * Prints a RecentPage as {address = title} in test failure messages.
 */
#pragma once

#include <ostream>

#include "QtPrinters.h"
#include "history/RecentPage.h"

inline void PrintTo(const RecentPage& page, std::ostream* out) {
  *out << '{' << page.address.toStdString() << " = " << page.title.toStdString() << '}';
}
