#pragma once

#include <QList>
#include <QString>
#include <QStringView>

struct Suggestion {
  QString url;
  QString title;

  friend bool operator==(const Suggestion&, const Suggestion&) = default;
};

// The rows of a bar's drop-down list, in order: addresses with their titles,
// or searched keywords.
class SuggestionList {
 public:
  // Completion while typing stops at this many rows.
  static constexpr int kCompletionLimit = 30;

  void Add(const QString& url, const QString& title) { items_.append({url, title}); }
  // The row of `url`, compared exactly with its case; -1 for none.
  int Find(QStringView url) const;
  int Count() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.isEmpty(); }
  const Suggestion& Item(int row) const { return items_[row]; }
  Suggestion& Item(int row) { return items_[row]; }

 private:
  QList<Suggestion> items_;
};
