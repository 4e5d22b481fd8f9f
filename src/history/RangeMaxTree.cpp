/*
 * Keeps values in a bottom-up binary tree stored in best_. The leaf at Size()+i holds position i,
 * each inner node holds the position of the larger of its children's values, and -1 stands for
 * none. Insert and Erase rebuild the whole tree, while Set updates only the ancestors of one leaf.
 * ArgMax reads a half-open range, and ForEachLargest uses it to list positions from the largest
 * value down.
 */
#include "history/RangeMaxTree.h"

#include <queue>

void RangeMaxTree::Assign(std::vector<uint64_t> values) {
  values_ = std::move(values);
  Rebuild();
}

void RangeMaxTree::Insert(int position, uint64_t value) {
  values_.insert(values_.begin() + position, value);
  Rebuild();
}

void RangeMaxTree::Erase(int position) {
  values_.erase(values_.begin() + position);
  Rebuild();
}

void RangeMaxTree::Set(int position, uint64_t value) {
  values_[position] = value;
  // Starts at the leaf's parent and climbs to the root at node 1.
  for (int node = (position + Size()) / 2; node >= 1; node /= 2) best_[node] = Larger(best_[2 * node], best_[2 * node + 1]);
}

int RangeMaxTree::Larger(int a, int b) const {
  if (a < 0) return b;
  if (b < 0) return a;
  return values_[b] > values_[a] ? b : a;
}

void RangeMaxTree::Rebuild() {
  const int n = Size();
  best_.assign(2 * static_cast<size_t>(n), -1);
  for (int i = 0; i < n; ++i) best_[n + i] = i;
  for (int node = n - 1; node >= 1; --node) best_[node] = Larger(best_[2 * node], best_[2 * node + 1]);
}

int RangeMaxTree::ArgMax(int begin, int end) const {
  int best = -1;
  for (int lo = begin + Size(), hi = end + Size(); lo < hi; lo /= 2, hi /= 2) {
    if (lo & 1) best = Larger(best, best_[lo++]);
    if (hi & 1) best = Larger(best, best_[--hi]);
  }
  return best;
}

void RangeMaxTree::ForEachLargest(int begin, int end, const std::function<bool(int position)>& take) const {
  struct Range {
    int best, begin, end;
  };
  const auto smaller = [this](const Range& a, const Range& b) { return values_[a.best] < values_[b.best]; };
  std::priority_queue<Range, std::vector<Range>, decltype(smaller)> pending(smaller);
  const auto push = [&](int from, int to) {
    if (from < to) pending.push({ArgMax(from, to), from, to});
  };
  push(begin, end);
  while (!pending.empty()) {
    const Range range = pending.top();
    pending.pop();
    if (!take(range.best)) return;
    // Splitting each popped range around its best position hands out every position in [begin,
    // end) exactly once, largest value first.
    push(range.begin, range.best);
    push(range.best + 1, range.end);
  }
}
