#pragma once

#include <QList>
#include <QStringList>
#include <optional>

#include "history/RecentPage.h"

// The recently closed pages of this run, newest last, each address once.
// Loaded from and written to the "Histroy" lines of Recent.ini.
class ClosedPages {
 public:
  // Only the newest are written at exit.
  static constexpr qsizetype kWrittenAtExit = 20;

  // Lines oldest first, as written; entries that Add refuses are skipped.
  static ClosedPages FromSectionLines(const QStringList& lines);
  // The newest kWrittenAtExit pages oldest first, stopping before the first
  // line that the section buffer could not give back whole.
  QStringList SectionLines() const;

  // Only "http" pages with an address and a title. Closing the newest page
  // again changes nothing; an older entry of the address moves to the end.
  // True when the list changed.
  bool Add(const RecentPage& page);

  // The drop-down's order and indexes.
  QList<RecentPage> NewestFirst() const;
  std::optional<RecentPage> TakeAt(qsizetype newest_first_index);
  void Remove(const QString& address);

  void Clear() { pages_.clear(); }
  bool IsEmpty() const { return pages_.isEmpty(); }

 private:
  QList<RecentPage> pages_;
};
