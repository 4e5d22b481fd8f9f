#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <QStringView>

// Titles and addresses, lower-cased, in one UTF-8 text in the order they
// were appended (newest last), for "contains" searches that read the text
// from its newest end and stop as soon as enough entries matched. An entry
// appended again or dropped leaves a dead slot behind; dead slots are
// compacted away once they outnumber the live ones.
class KeywordLog {
 public:
  void Clear();
  // Appends the entry as the newest; an earlier slot of the same id dies.
  void Append(int id, QStringView title, QStringView address);
  void Drop(int id);

  // Ids whose title or address contains `text` ignoring case, newest first,
  // at most `limit`.
  std::vector<int> Match(QStringView text, int limit) const;
  // The same ids in the same order, handed to `visit` until it returns false.
  void ForEachMatch(QStringView text, const std::function<bool(int id)>& visit) const;

 private:
  bool IsLive(size_t slot) const { return live_slot_[slot_ids_[slot]] == static_cast<ptrdiff_t>(slot); }
  size_t SlotEnd(size_t slot) const { return slot + 1 < starts_.size() ? starts_[slot + 1] : text_.size(); }
  void Compact();

  std::string text_;               // per slot: title '\n' address '\n'
  std::vector<size_t> starts_;     // slot starts, ascending
  std::vector<int> slot_ids_;      // by slot
  std::vector<ptrdiff_t> live_slot_;  // by id: its live slot or -1
  size_t dead_ = 0;
};
