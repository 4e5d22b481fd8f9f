/*
 * Keeps a lower-cased text of titles and addresses in one growing string, cut into slots by a
 * start offset per slot, and answers substring queries newest first. Append kills the id's earlier
 * slot, which stays in the text until Drop's threshold calls Compact. live_slot_ maps each id to
 * its one live slot, and IsLive checks that mapping, so stale slots are recognised without being
 * erased. ForEachMatch scans chunks from the end and maps each hit back to its slot by binary
 * search.
 */
#include "history/KeywordLog.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include <QString>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr size_t kChunkSlots = 512;
constexpr size_t kMinDeadToCompact = 1024;

// Lower-cased UTF-8; control characters, the slot separators among them,
// read as blanks.
std::string Fold(QStringView text) {
  QString folded = text.toString().toLower();
  for (QChar& c : folded) {
    // Folding '\n' away also keeps it out of the needle, so a match never crosses from one title
    // or address into the next.
    if (c.unicode() < 0x20) c = u' ';
  }
  return folded.toStdString();
}

// The first occurrence of `needle` in [from, to), or `to`. With SSE2, sixteen
// starts at a time are tested on the needle's first and last byte and only
// those that pass are compared whole.
const char* Find(const char* from, const char* to, std::string_view needle) {
  const size_t n = needle.size();
  if (n == 0) return from;
  if (static_cast<size_t>(to - from) < n) return to;
  const char* const last_start = to - n;
  const char* p = from;
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi8(needle.front());
  const __m128i last = _mm_set1_epi8(needle.back());
  // Runs only while all sixteen starts p..p+15 are at most last_start. This also keeps the tails
  // load, which ends at p+n+14, inside [from, to).
  for (; last_start - p >= 15; p += 16) {
    const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 1));
    auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(heads, first), _mm_cmpeq_epi8(tails, last))));
    // Clearing the lowest bit each turn tries the starts in ascending order, so the earliest match
    // is returned.
    for (; mask; mask &= mask - 1) {
      const char* start = p + std::countr_zero(mask);
      if (std::memcmp(start, needle.data(), n) == 0) return start;
    }
  }
#endif
  for (; p <= last_start; ++p) {
    if (*p == needle.front() && std::memcmp(p, needle.data(), n) == 0) return p;
  }
  return to;
}

}  // namespace

void KeywordLog::Clear() {
  text_.clear();
  starts_.clear();
  slot_ids_.clear();
  live_slot_.clear();
  dead_ = 0;
}

void KeywordLog::Append(int id, QStringView title, QStringView address) {
  Drop(id);
  if (live_slot_.size() <= static_cast<size_t>(id)) live_slot_.resize(id + 1, -1);
  live_slot_[id] = static_cast<ptrdiff_t>(starts_.size());
  starts_.push_back(text_.size());
  slot_ids_.push_back(id);
  text_ += Fold(title);
  text_ += '\n';
  text_ += Fold(address);
  text_ += '\n';
}

void KeywordLog::Drop(int id) {
  if (static_cast<size_t>(id) >= live_slot_.size() || live_slot_[id] < 0) return;
  live_slot_[id] = -1;
  ++dead_;
  // Compacts once dead slots reach both 1024 and the live count: with 3000 slots and 1500 dead,
  // 1500 >= max(1024, 1500).
  if (dead_ >= std::max(kMinDeadToCompact, starts_.size() - dead_)) Compact();
}

void KeywordLog::Compact() {
  std::string text;
  std::vector<size_t> starts;
  std::vector<int> ids;
  for (size_t slot = 0; slot < starts_.size(); ++slot) {
    if (!IsLive(slot)) continue;
    // A new index never exceeds the old slot, so later dead slots of the same id still fail
    // IsLive.
    live_slot_[slot_ids_[slot]] = static_cast<ptrdiff_t>(starts.size());
    starts.push_back(text.size());
    ids.push_back(slot_ids_[slot]);
    text.append(text_, starts_[slot], SlotEnd(slot) - starts_[slot]);
  }
  text_ = std::move(text);
  starts_ = std::move(starts);
  slot_ids_ = std::move(ids);
  dead_ = 0;
}

std::vector<int> KeywordLog::Match(QStringView text, int limit) const {
  std::vector<int> ids;
  if (limit <= 0) return ids;
  ForEachMatch(text, [&](int id) {
    ids.push_back(id);
    return static_cast<int>(ids.size()) < limit;
  });
  return ids;
}

void KeywordLog::ForEachMatch(QStringView text, const std::function<bool(int id)>& visit) const {
  const std::string needle = Fold(text);
  const char* const all = text_.data();
  std::vector<size_t> hits;
  // Chunks of slots from the newest end; inside a chunk the text is searched
  // forward and its hits are taken newest first.
  for (size_t chunk_end = starts_.size(); chunk_end > 0;) {
    const size_t chunk_begin = chunk_end > kChunkSlots ? chunk_end - kChunkSlots : 0;
    hits.clear();
    for (size_t slot = chunk_begin; slot < chunk_end;) {
      const char* const to = all + SlotEnd(chunk_end - 1);
      const char* const found = Find(all + starts_[slot], to, needle);
      if (found == to) break;
      const size_t offset = found - all;
      // Maps the hit to the slot holding it: starts {0, 10, 25} and offset 12 give slot 1. The
      // search resumes at the next slot, so each slot counts once.
      slot = std::upper_bound(starts_.begin() + slot, starts_.begin() + chunk_end, offset) - starts_.begin() - 1;
      if (IsLive(slot)) hits.push_back(slot);
      ++slot;
    }
    for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit) {
      if (!visit(slot_ids_[*hit])) return;
    }
    chunk_end = chunk_begin;
  }
}
