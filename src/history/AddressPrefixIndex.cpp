/*
 * Keeps every address under its prefix keys in one sorted vector, with a RangeMaxTree holding the
 * recency of each key at the same position. Assign, Insert and Erase change both in step, so that
 * keys_[i] and recency_ position i always refer to the same entry. A typed text is turned into a
 * query with the same normalisation. Because the keys are sorted, the query's matches are one
 * range, and recency_ hands that range out by recency while duplicate ids are skipped.
 */
#include "history/AddressPrefixIndex.h"

#include <algorithm>
#include <unordered_set>

namespace {

constexpr QStringView kSchemes[] = {u"http://", u"https://"};
constexpr QStringView kWww = u"www.";
// "http:" and longer beginnings of a scheme read as the scheme being typed.
constexpr qsizetype kShortestSchemeStart = 5;

QString WithoutScheme(QString text) {
  for (QStringView scheme : kSchemes) {
    if (text.startsWith(scheme)) return text.sliced(scheme.size());
  }
  return text;
}

}  // namespace

QStringList AddressPrefixIndex::KeysOf(QStringView address) {
  const QString key = WithoutScheme(address.toString().toLower());
  if (key.startsWith(kWww)) return {key, key.sliced(kWww.size())};
  return {key};
}

QString AddressPrefixIndex::QueryOf(QStringView typed) {
  const QString query = typed.toString().toLower();
  for (QStringView scheme : kSchemes) {
    // A text that is only the start of a scheme, such as "http:" or "https", becomes the empty
    // query, which matches every key. Texts shorter than five characters, such as "htt", are kept
    // as typed.
    if (query.size() >= kShortestSchemeStart && query.size() < scheme.size() && scheme.startsWith(query)) return {};
  }
  return WithoutScheme(query);
}

void AddressPrefixIndex::Assign(const std::vector<Entry>& entries) {
  keys_.clear();
  for (const Entry& entry : entries) {
    for (QString& key : KeysOf(entry.address)) keys_.push_back({std::move(key), entry.id});
  }
  // Sorted by text, then by id, so equal texts from different ids stay distinct and in a fixed
  // order.
  std::sort(keys_.begin(), keys_.end());
  std::vector<uint64_t> recency(keys_.size());
  std::vector<uint64_t> by_id;
  for (const Entry& entry : entries) {
    // by_id grows to the largest id plus one, which assumes ids are non-negative.
    if (by_id.size() <= static_cast<size_t>(entry.id)) by_id.resize(entry.id + 1);
    by_id[entry.id] = entry.recency;
  }
  for (size_t i = 0; i < keys_.size(); ++i) recency[i] = by_id[keys_[i].id];
  recency_.Assign(std::move(recency));
}

int AddressPrefixIndex::PositionOf(const Key& key) const {
  const auto found = std::lower_bound(keys_.begin(), keys_.end(), key);
  // Needs an exact match of both text and id; otherwise it returns -1.
  return found != keys_.end() && found->id == key.id && found->text == key.text ? int(found - keys_.begin()) : -1;
}

void AddressPrefixIndex::Insert(const Entry& entry) {
  for (QString& text : KeysOf(entry.address)) {
    Key key{std::move(text), entry.id};
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
    // The position is read from the iterator before keys_.insert, because the insert can
    // invalidate it. recency_ gets the same index, so the two stay parallel.
    recency_.Insert(int(at - keys_.begin()), entry.recency);
    keys_.insert(at, std::move(key));
  }
}

void AddressPrefixIndex::Erase(int id, QStringView address) {
  for (QString& text : KeysOf(address)) {
    const int position = PositionOf({std::move(text), id});
    // A key that is not present is skipped, so erasing an address that was never inserted under
    // this id changes nothing.
    if (position < 0) continue;
    keys_.erase(keys_.begin() + position);
    recency_.Erase(position);
  }
}

void AddressPrefixIndex::SetRecency(int id, QStringView address, uint64_t recency) {
  for (QString& text : KeysOf(address)) {
    const int position = PositionOf({std::move(text), id});
    if (position >= 0) recency_.Set(position, recency);
  }
}

std::vector<int> AddressPrefixIndex::Match(QStringView typed, int limit) const {
  std::vector<int> ids;
  if (limit <= 0) return ids;
  ForEachMatch(typed, [&](int id) {
    ids.push_back(id);
    // Returning false once `limit` ids have been collected stops the walk early.
    return static_cast<int>(ids.size()) < limit;
  });
  return ids;
}

void AddressPrefixIndex::ForEachMatch(QStringView typed, const std::function<bool(int id)>& visit) const {
  const QString query = QueryOf(typed);
  const auto begin = std::lower_bound(keys_.begin(), keys_.end(), query,
                                      [](const Key& key, const QString& text) { return key.text < text; });
  // All keys that start with the query follow one another from `begin` in sorted order, so
  // partition_point finds the end of the run. The empty query spans the whole array.
  const auto end = std::partition_point(begin, keys_.end(), [&](const Key& key) { return key.text.startsWith(query); });
  // An address with "www." has two keys that may both match.
  std::unordered_set<int> seen;
  recency_.ForEachLargest(int(begin - keys_.begin()), int(end - keys_.begin()), [&](int position) {
    const int id = keys_[position].id;
    // An id that has already been seen returns true without calling visit, so the walk goes on,
    // and each id reaches visit once.
    return !seen.insert(id).second || visit(id);
  });
}
