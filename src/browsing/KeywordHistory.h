#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

class RecentStore;

// The rules of the searched-keyword list, most recent first; the recent
// pages store keeps it. Read from the file each time, so every window sees
// the others' searches.
class KeywordHistory {
 public:
  static constexpr qsizetype kMaxRead = 20;

  explicit KeywordHistory(RecentStore& store) : store_(store) {}

  // The stored keywords in order, at most kMaxRead.
  QStringList Read() const;

  // Puts the keyword in front and drops its earlier entry. Nothing is
  // recorded while `browser_trace` (no traces kept) is on.
  bool Record(QStringView keyword, bool browser_trace);

  bool Clear();

 private:
  // The part of a keyword that reads back as its key.
  static QString KeyOf(QStringView keyword);

  RecentStore& store_;
};
