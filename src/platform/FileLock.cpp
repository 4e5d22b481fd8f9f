/*
 * Opens one descriptor in the constructor and closes it in the destructor. All three lock calls go
 * through Lock, which retries a non-blocking flock with growing sleeps until it succeeds or the
 * deadline passes.
 */
#include "platform/FileLock.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// Polling keeps the wait bounded; short steps keep a lock that is released
// and taken again at once by a busy writer from starving this one.
constexpr std::chrono::milliseconds kLongestPause(4);

int OpenOwnRegularFile(const QString& path) {
  // O_NONBLOCK: a planted pipe must not stall the open.
  const int fd = ::open(QFile::encodeName(path).constData(),
                        O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return -1;
  struct stat info {};
  // fstat on the descriptor checks the file actually opened, not whatever the path names now.
  // O_NOFOLLOW has already refused a final symbolic link.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

FileLock::FileLock(const QString& path) : fd_(OpenOwnRegularFile(path)) {}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileLock::LockExclusive(std::chrono::milliseconds timeout) { return Lock(LOCK_EX, timeout); }

bool FileLock::TryLockExclusive() { return Lock(LOCK_EX, std::chrono::milliseconds(0)); }

bool FileLock::LockShared(std::chrono::milliseconds timeout) { return Lock(LOCK_SH, timeout); }

bool FileLock::IsStillAt(const QString& path) const {
  struct stat open_file {};
  struct stat named {};
  return fd_ >= 0 && ::fstat(fd_, &open_file) == 0 &&
         ::lstat(QFile::encodeName(path).constData(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

bool FileLock::Lock(int operation, std::chrono::milliseconds timeout) {
  if (fd_ < 0) return false;
  // A zero timeout still makes one attempt, because the first flock runs before the deadline is
  // checked.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::chrono::microseconds pause(100);
  for (;;) {
    if (::flock(fd_, operation | LOCK_NB) == 0) return true;
    // EINTR is retried like contention; any other error ends the wait.
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    // A sleep never runs past the deadline. Pauses double from 100 µs (100, 200, 400 …) up to the
    // 4 ms cap.
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min<std::chrono::microseconds>(pause * 2, kLongestPause);
  }
}

}  // namespace platform
