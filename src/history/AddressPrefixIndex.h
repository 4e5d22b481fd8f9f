#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QString>
#include <QStringList>
#include <QStringView>

#include "history/RangeMaxTree.h"

// Addresses by what the user types at their start: lower-cased, without
// "http://" or "https://", and with "www." or without it. The keys sit in
// one sorted array, so the matches of a prefix are one range, and the
// recency of each key in a RangeMaxTree, so the newest matches come out first
// without visiting the others.
class AddressPrefixIndex {
 public:
  struct Entry {
    int id;
    QString address;
    uint64_t recency;
  };

  void Assign(const std::vector<Entry>& entries);
  void Insert(const Entry& entry);
  void Erase(int id, QStringView address);
  void SetRecency(int id, QStringView address, uint64_t recency);

  // The ids whose address starts with the typed text, newest first, each
  // once, at most `limit`.
  std::vector<int> Match(QStringView typed, int limit) const;
  // The same ids in the same order, handed to `visit` until it returns false.
  void ForEachMatch(QStringView typed, const std::function<bool(int id)>& visit) const;

  static QStringList KeysOf(QStringView address);
  static QString QueryOf(QStringView typed);

 private:
  struct Key {
    QString text;
    int id;
    friend bool operator<(const Key& a, const Key& b) { return a.text < b.text || (a.text == b.text && a.id < b.id); }
  };
  int PositionOf(const Key& key) const;

  std::vector<Key> keys_;  // sorted
  RangeMaxTree recency_;   // parallel to keys_
};
