/*
 * Gives each distinct address a dense int id that indexes entries_. The id is shared with two
 * indexes: AddressPrefixIndex for address prefixes and KeywordLog for keywords. Reset builds all
 * three from a list of visits. HistoryChanged and HistoryGone then keep them in step one address
 * at a time, and reuse the ids of removed addresses. Matches return ids, which are mapped back to
 * title and address pairs through entries_.
 */
#include "history/HistoryIndex.h"

#include <algorithm>

namespace {

// Recency: visit time in seconds, then the order the index learned of the
// visits, for visits within one second.
constexpr int kSequenceBits = 24;

}  // namespace

uint64_t HistoryIndex::RecencyOf(const QDateTime& visited) {
  // An invalid date or a time before the epoch counts as second 0.
  const uint64_t seconds = visited.isValid() ? static_cast<uint64_t>(std::max<qint64>(0, visited.toSecsSinceEpoch())) : 0;
  // The counter keeps its low 24 bits. For example, second 100 with sequence 3 gives (100 << 24) |
  // 3, so a later call within the same second ranks higher.
  const uint64_t sequence = ++sequence_ & ((1u << kSequenceBits) - 1);
  return seconds << kSequenceBits | sequence;
}

void HistoryIndex::Reset(const QList<HistoryEntry>& entries) {
  entries_.clear();
  free_ids_.clear();
  ids_.clear();
  sequence_ = 0;
  for (const HistoryEntry& visit : entries) {
    const uint64_t recency = RecencyOf(visit.visited);
    const auto found = ids_.constFind(visit.address);
    if (found == ids_.cend()) {
      ids_.insert(visit.address, static_cast<int>(entries_.size()));
      entries_.push_back({visit.title, visit.address, recency});
    } else if (recency >= entries_[*found].recency) {
      entries_[*found] = {visit.title, visit.address, recency};
    }
  }
  std::vector<AddressPrefixIndex::Entry> keyed;
  keyed.reserve(entries_.size());
  // Right after Reset the ids are dense from 0, so each position in entries_ is its own id.
  for (size_t id = 0; id < entries_.size(); ++id) {
    keyed.push_back({static_cast<int>(id), entries_[id].address, entries_[id].recency});
  }
  prefixes_.Assign(keyed);
  RebuildKeywords();
}

void HistoryIndex::RebuildKeywords() {
  std::vector<int> order;
  newest_ = 0;
  for (auto it = ids_.cbegin(); it != ids_.cend(); ++it) {
    order.push_back(*it);
    newest_ = std::max(newest_, entries_[*it].recency);
  }
  // The log is filled oldest first so it stays in recency order. Ids are taken from ids_, so freed
  // slots are never added.
  std::sort(order.begin(), order.end(), [&](int a, int b) { return entries_[a].recency < entries_[b].recency; });
  keywords_.Clear();
  for (int id : order) keywords_.Append(id, entries_[id].title, entries_[id].address);
}

void HistoryIndex::HistoryChanged(const HistoryEntry& latest) {
  const uint64_t recency = RecencyOf(latest.visited);
  const auto found = ids_.constFind(latest.address);
  int id;
  if (found == ids_.cend()) {
    // Freed ids are reused before entries_ grows.
    if (free_ids_.empty()) {
      id = static_cast<int>(entries_.size());
      entries_.emplace_back();
    } else {
      id = free_ids_.back();
      free_ids_.pop_back();
    }
    ids_.insert(latest.address, id);
    entries_[id] = {latest.title, latest.address, recency};
    prefixes_.Insert({id, latest.address, recency});
  } else {
    id = *found;
    entries_[id].title = latest.title;
    entries_[id].recency = recency;
    // The address of a known id stays the same, so its prefix keys stay too and only their recency
    // changes.
    prefixes_.SetRecency(id, latest.address, recency);
  }
  // A visit older than the newest one known cannot simply be appended without breaking the recency
  // order of the log, so the whole log is rebuilt.
  if (recency < newest_) {
    RebuildKeywords();
    return;
  }
  newest_ = recency;
  keywords_.Append(id, latest.title, latest.address);
}

void HistoryIndex::HistoryGone(const QString& address) {
  const auto found = ids_.constFind(address);
  if (found == ids_.cend()) return;
  const int id = *found;
  ids_.erase(found);
  prefixes_.Erase(id, address);
  keywords_.Drop(id);
  // The slot is cleared and its id is queued for reuse by the next new address.
  entries_[id] = {};
  free_ids_.push_back(id);
}

QList<HistorySuggestion> HistoryIndex::Suggestions(const std::vector<int>& ids) const {
  QList<HistorySuggestion> suggestions;
  suggestions.reserve(static_cast<qsizetype>(ids.size()));
  for (int id : ids) suggestions.append({entries_[id].title, entries_[id].address});
  return suggestions;
}

QList<HistorySuggestion> HistoryIndex::MatchAddress(const QString& typed, int limit) const {
  return Suggestions(prefixes_.Match(typed, limit));
}

QList<HistorySuggestion> HistoryIndex::MatchKeyword(const QString& text, int limit) const {
  return Suggestions(keywords_.Match(text, limit));
}

void HistoryIndex::ForEachAddressStartingWith(QStringView prefix, const Visit& visit) const {
  // The prefix index ignores the scheme and "www.": its matches are a superset.
  prefixes_.ForEachMatch(prefix, [&](int id) {
    const Entry& entry = entries_[id];
    return !entry.address.startsWith(prefix, Qt::CaseInsensitive) || visit({entry.title, entry.address});
  });
}

void HistoryIndex::ForEachTitleContaining(QStringView text, const Visit& visit) const {
  // The keyword log ignores case and looks at addresses too: a superset.
  keywords_.ForEachMatch(text, [&](int id) {
    const Entry& entry = entries_[id];
    // contains is case-sensitive here, unlike the keyword log's own matching.
    return !entry.title.contains(text) || visit({entry.title, entry.address});
  });
}
