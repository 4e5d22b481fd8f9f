#pragma once

#include <QDateTime>
#include <QString>

// One visit as History.cache keeps it: the page, the site it is filed under
// and the day and time of the visit (an invalid date when the day element's
// tag names no date).
struct HistoryEntry {
  QString title;
  QString address;
  QString site;
  QDateTime visited;

  friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};
