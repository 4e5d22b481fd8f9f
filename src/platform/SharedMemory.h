#pragma once

#include <QString>

namespace platform {

// A named block of memory shared by the processes of one user: a file of
// the user's own in the private folder, mapped by every process. The first
// process to open a name creates the block, filled with zeros; the block
// outlives the processes until Remove. A file that is a link, not a regular
// file, or someone else's is refused.
class SharedMemory {
 public:
  SharedMemory(const QString& path, qsizetype size);
  ~SharedMemory();
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;

  bool IsValid() const { return data_ != nullptr; }
  void* Data() const { return data_; }

  // Call before touching the block: a block cut shorter than its size (which
  // would kill the process at the first touch past the cut) is grown back,
  // zeros where it was cut. False when it cannot be: leave the block alone.
  bool EnsureSize() const;

  static void Remove(const QString& path);

 private:
  int fd_ = -1;
  void* data_ = nullptr;
  qsizetype size_ = 0;
};

}  // namespace platform
