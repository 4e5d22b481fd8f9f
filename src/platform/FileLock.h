#pragma once

#include <QString>
#include <chrono>

namespace platform {

// An advisory lock on a file (flock), shared between processes. The kernel
// drops it when the process ends, however it ends, and children started later
// do not inherit it. Locks taken through two FileLock objects exclude each
// other even inside one process. Waits are bounded: a lock that some other
// process keeps is given up on, never waited for without end.
class FileLock {
 public:
  // Opens the file, creating it (mode 0600) when missing; takes no lock yet.
  // A symbolic link is never followed, and only a regular file of this user's
  // is used: anything else leaves the lock closed.
  explicit FileLock(const QString& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Waits at most `timeout` until no other holder is left.
  bool LockExclusive(std::chrono::milliseconds timeout);
  // Gives up at once when another holder has it.
  bool TryLockExclusive();
  // Waits at most `timeout` for exclusive holders only; an exclusive lock
  // held here turns shared.
  bool LockShared(std::chrono::milliseconds timeout);
  // Whether `path` still names the file this lock has open; false once the
  // file was removed or replaced there.
  bool IsStillAt(const QString& path) const;

 private:
  bool Lock(int operation, std::chrono::milliseconds timeout);

  int fd_ = -1;
};

}  // namespace platform
