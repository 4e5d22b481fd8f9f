#pragma once

#include <QByteArray>

namespace platform {

// A named block of memory shared by the processes of one user (POSIX shared
// memory). The first process to open a name creates the block, filled with
// zeros; the block outlives the processes until Remove.
class SharedMemory {
 public:
  SharedMemory(const QByteArray& name, qsizetype size);
  ~SharedMemory();
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;

  bool IsValid() const { return data_ != nullptr; }
  void* Data() const { return data_; }

  static void Remove(const QByteArray& name);

 private:
  void* data_ = nullptr;
  qsizetype size_ = 0;
};

}  // namespace platform
