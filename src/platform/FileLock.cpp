#include "platform/FileLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

FileLock::FileLock(const QString& path)
    : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileLock::LockExclusive() { return Lock(LOCK_EX); }

bool FileLock::TryLockExclusive() { return Lock(LOCK_EX | LOCK_NB); }

bool FileLock::LockShared() { return Lock(LOCK_SH); }

bool FileLock::Lock(int operation) {
  if (fd_ < 0) return false;
  int result;
  do {
    result = ::flock(fd_, operation);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

}  // namespace platform
