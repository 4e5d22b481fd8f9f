#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <QtGlobal>

// One element of an XmlDoc: where it lies in the text and how it is linked.
// Entry 0 stands for the document itself.
struct ElementRecord {
  int32_t start;        // offset of "<" in UTF-16 units
  int32_t length;       // whole element including its end tag
  uint32_t tag_lengths;  // start tag length in the low 22 bits, end tag length in the high 10
  uint32_t flags;
  int32_t parent;       // 0 = document level
  int32_t first_child;  // 0 = none
  int32_t next_sibling;  // 0 = last
  int32_t prev_sibling;  // the first child's points at the last child

  int32_t End() const { return start + length; }
};

// The element index: records in segments of 65536 so that a huge document
// never needs one large block. Freed records are chained for reuse and
// carry a negative start.
class ElementIndex {
 public:
  static constexpr uint32_t kNotEnded = 1;
  static constexpr uint32_t kIllData = 2;
  static constexpr uint32_t kIllFormed = 4;  // on entry 0 only

  // Drops every record; the index is empty again.
  void Clear();
  // A fresh index for a text of this length (one entry per 64 units plus 8)
  // holding only a cleared entry 0.
  void SizeFor(qsizetype text_length);
  bool IsEmpty() const { return capacity_ == 0; }

  ElementRecord& operator[](int index) { return segments_[index >> kSegmentBits][index & kSegmentMask]; }
  const ElementRecord& operator[](int index) const {
    return segments_[index >> kSegmentBits][index & kSegmentMask];
  }

  // A new record at the next free index; its fields are not initialised.
  int Append() {
    if (next_free_ == capacity_) Grow();
    return next_free_++;
  }
  // A cleared record, reusing a freed one when there is one.
  int Allocate();
  void Free(int index);
  bool IsLive(int index) const { return index > 0 && index < next_free_ && (*this)[index].start >= 0; }
  int NextFree() const { return next_free_; }
  int Capacity() const { return capacity_; }

  // Tag lengths too long for their bit fields are kept on the side.
  int StartTagLength(int index) const;
  int EndTagLength(int index) const;
  void SetStartTagLength(int index, int length);
  void SetEndTagLength(int index, int length);

  // Calls visit(record) for every live record but entry 0.
  template <typename Visit>
  void ForEachLive(Visit visit) {
    for (int first = 1; first < next_free_; first = (first | kSegmentMask) + 1) {
      ElementRecord* segment = &(*this)[first];
      const int count = qMin(next_free_, (first | kSegmentMask) + 1) - first;
      for (int k = 0; k < count; ++k) {
        if (segment[k].start >= 0) visit(segment[k]);
      }
    }
  }

 private:
  static constexpr int kSegmentBits = 16;
  static constexpr int kSegmentSize = 1 << kSegmentBits;
  static constexpr int kSegmentMask = kSegmentSize - 1;
  static constexpr uint32_t kStartTagMask = (1u << 22) - 1;
  static constexpr uint32_t kEndTagMax = (1u << 10) - 1;

  void Resize(int capacity);
  void Grow();

  std::vector<std::unique_ptr<ElementRecord[]>> segments_;
  int capacity_ = 0;
  int next_free_ = 0;
  int deleted_head_ = 0;
  std::unordered_map<int, int> long_start_tags_;
  std::unordered_map<int, int> long_end_tags_;
};
