#pragma once

#include <QString>

namespace platform {

// An advisory lock on a file (flock), shared between processes. The kernel
// drops it when the process ends, however it ends, and children started later
// do not inherit it. Locks taken through two FileLock objects exclude each
// other even inside one process.
class FileLock {
 public:
  // Opens the file, creating it when missing; takes no lock yet.
  explicit FileLock(const QString& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Waits until no other holder is left.
  bool LockExclusive();
  // Gives up at once when another holder has it.
  bool TryLockExclusive();
  // Waits for exclusive holders only; an exclusive lock held here turns shared.
  bool LockShared();

 private:
  bool Lock(int operation);

  int fd_ = -1;
};

}  // namespace platform
