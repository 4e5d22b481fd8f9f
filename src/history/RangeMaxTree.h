#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Values at positions 0..n-1 with the position of the largest value in any
// range found in O(log n), and the positions of a range walked from the
// largest value down without visiting the rest.
class RangeMaxTree {
 public:
  void Assign(std::vector<uint64_t> values);
  void Insert(int position, uint64_t value);
  void Erase(int position);
  void Set(int position, uint64_t value);

  int Size() const { return static_cast<int>(values_.size()); }

  // The position of the largest value in [begin, end); -1 when empty.
  int ArgMax(int begin, int end) const;
  // Calls `take` with the positions of [begin, end) by falling value until it
  // returns false or the range is done.
  void ForEachLargest(int begin, int end, const std::function<bool(int position)>& take) const;

 private:
  int Larger(int a, int b) const;
  void Rebuild();

  std::vector<uint64_t> values_;
  std::vector<int> best_;  // implicit tree: leaves at [n, 2n), node i over 2i and 2i+1
};
