#pragma once

#include <QString>

// A page in one of the short lists: recently visited, closed, left open.
struct RecentPage {
  QString address;
  QString title;

  friend bool operator==(const RecentPage&, const RecentPage&) = default;
};
