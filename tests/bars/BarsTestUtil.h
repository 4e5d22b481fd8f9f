#pragma once

#include <QDateTime>
#include <QString>
#include <ostream>
#include <string>
#include <vector>

#include "QtPrinters.h"
#include "browsing/SuggestionList.h"
#include "history/HistoryEntry.h"

// Visits `minute` minutes into a fixed morning: a larger minute is newer.
inline QDateTime VisitAt(int minute) { return QDateTime(QDate(2012, 3, 8), QTime(8, 0)).addSecs(60 * minute); }

inline HistoryEntry Visit(const QString& address, const QString& title, int minute) {
  return {title, address, QString(), VisitAt(minute)};
}

// "url | title" per row, readable in failure messages.
inline std::vector<std::string> Rows(const SuggestionList& list) {
  std::vector<std::string> rows;
  for (int row = 0; row < list.Count(); ++row) {
    rows.push_back((list.Item(row).url + " | " + list.Item(row).title).toStdString());
  }
  return rows;
}
