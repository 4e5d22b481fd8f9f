/*
 * Stores element records in segments addressed by index, hands out indices either from the end
 * (Append) or from a chain of freed records, and packs both tag lengths into one word, with
 * overflow maps beside it. Resize reallocates only the last partial segment and adds new ones.
 * SizeFor must run before any record is used. Free and the tag-length setters keep the maps in
 * step with the packed field.
 */
#include "common/XmlIndex.h"

#include <cstring>

void ElementIndex::Clear() {
  segments_.clear();
  capacity_ = 0;
  next_free_ = 0;
  deleted_head_ = 0;
  long_start_tags_.clear();
  long_end_tags_.clear();
}

void ElementIndex::SizeFor(qsizetype text_length) {
  Clear();
  // A 6400-unit text gets 6400/64 + 8 = 108 records to start. Entry 0 is then cleared and skipped
  // by next_free_.
  Resize(static_cast<int>(text_length / 64 + 8));
  (*this)[0] = ElementRecord{};
  next_free_ = 1;
}

void ElementIndex::Resize(int capacity) {
  const auto segment_size = [](int total, int segment) { return qMin(kSegmentSize, total - segment * kSegmentSize); };
  const int old_count = static_cast<int>(segments_.size());
  const int new_count = (capacity + kSegmentMask) >> kSegmentBits;
  segments_.resize(new_count);
  // Earlier segments are full and left untouched. A capacity of 100000 gives segments of 65536 and
  // 34464 records.
  for (int segment = qMax(old_count - 1, 0); segment < new_count; ++segment) {
    const int old_size = segment < old_count ? segment_size(capacity_, segment) : 0;
    const int new_size = segment_size(capacity, segment);
    if (old_size == new_size) continue;
    auto records = std::make_unique_for_overwrite<ElementRecord[]>(new_size);
    if (old_size > 0) memcpy(records.get(), segments_[segment].get(), sizeof(ElementRecord) * old_size);
    segments_[segment] = std::move(records);
  }
  capacity_ = capacity;
}

// Grows to 1.5 times the entries in use, never by more than one segment.
void ElementIndex::Grow() { Resize(next_free_ + qBound(1, next_free_ / 2, kSegmentSize)); }

int ElementIndex::Allocate() {
  int index = deleted_head_;
  if (index != 0) {
    // Freed records chain through next_sibling. Index 0 is the document and is never freed, so it
    // doubles as the empty-chain mark.
    deleted_head_ = (*this)[index].next_sibling;
  } else {
    index = Append();
  }
  (*this)[index] = ElementRecord{};
  return index;
}

void ElementIndex::Free(int index) {
  ElementRecord& record = (*this)[index];
  record.start = -1;
  record.next_sibling = deleted_head_;
  deleted_head_ = index;
  // Erased so that a record reused later does not report an old overflowing length.
  long_start_tags_.erase(index);
  long_end_tags_.erase(index);
}

int ElementIndex::StartTagLength(int index) const {
  const uint32_t stored = (*this)[index].tag_lengths & kStartTagMask;
  // The all-ones value 4194303 marks a length kept in long_start_tags_, which also holds a length
  // of exactly that value.
  return stored == kStartTagMask ? long_start_tags_.at(index) : static_cast<int>(stored);
}

int ElementIndex::EndTagLength(int index) const {
  const uint32_t stored = (*this)[index].tag_lengths >> 22;
  return stored == kEndTagMax ? long_end_tags_.at(index) : static_cast<int>(stored);
}

void ElementIndex::SetStartTagLength(int index, int length) {
  uint32_t& tags = (*this)[index].tag_lengths;
  const uint32_t stored = qMin(static_cast<uint32_t>(length), kStartTagMask);
  tags = (tags & ~kStartTagMask) | stored;
  if (stored == kStartTagMask) {
    long_start_tags_[index] = length;
  } else if (!long_start_tags_.empty()) {
    long_start_tags_.erase(index);
  }
}

void ElementIndex::SetEndTagLength(int index, int length) {
  uint32_t& tags = (*this)[index].tag_lengths;
  const uint32_t stored = qMin(static_cast<uint32_t>(length), kEndTagMax);
  tags = (tags & kStartTagMask) | (stored << 22);
  if (stored == kEndTagMax) {
    long_end_tags_[index] = length;
  } else if (!long_end_tags_.empty()) {
    long_end_tags_.erase(index);
  }
}
