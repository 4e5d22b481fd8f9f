#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include "history/AddressPrefixIndex.h"
#include "history/HistoryEntry.h"
#include "history/HistoryListener.h"
#include "history/KeywordLog.h"

// A completion pair for the address bar.
struct HistorySuggestion {
  QString title;
  QString address;
};

// The visited addresses in memory for completion while typing: one entry per
// address with its latest title, newest visit first. Built from the store at
// start and kept in step as its listener.
class HistoryIndex : public HistoryListener {
 public:
  static constexpr int kDefaultLimit = 30;

  void Reset(const QList<HistoryEntry>& entries);
  int Size() const { return static_cast<int>(ids_.size()); }

  // Addresses starting with the typed text, ignoring case, "http://",
  // "https://" and "www." ("ab" finds http://www.abc.com/x and
  // https://ab.cn; "www.ab" only the first).
  QList<HistorySuggestion> MatchAddress(const QString& typed, int limit = kDefaultLimit) const;
  // Titles or addresses containing the text, ignoring case.
  QList<HistorySuggestion> MatchKeyword(const QString& text, int limit = kDefaultLimit) const;

  // Until `visit` returns false, newest first: the addresses that begin with
  // `prefix` itself, scheme included, ignoring case ...
  using Visit = std::function<bool(const HistorySuggestion&)>;
  void ForEachAddressStartingWith(QStringView prefix, const Visit& visit) const;
  // ... and the titles that contain `text` with its case.
  void ForEachTitleContaining(QStringView text, const Visit& visit) const;

  void HistoryChanged(const HistoryEntry& latest) override;
  void HistoryGone(const QString& address) override;

 private:
  struct Entry {
    QString title;
    QString address;
    uint64_t recency = 0;
  };
  uint64_t RecencyOf(const QDateTime& visited);
  QList<HistorySuggestion> Suggestions(const std::vector<int>& ids) const;
  void RebuildKeywords();

  std::vector<Entry> entries_;  // by id
  std::vector<int> free_ids_;
  QHash<QString, int> ids_;     // by address
  AddressPrefixIndex prefixes_;
  KeywordLog keywords_;         // in recency order
  uint64_t newest_ = 0;
  uint32_t sequence_ = 0;
};
