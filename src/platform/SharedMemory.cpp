/*
 * Backs a shared block with a file: opens or creates it owner-only, accepts it only as a regular
 * file of the effective user, grows it to the wanted size and maps it shared read-write. Any
 * failed step closes the descriptor and leaves the object without data.
 */
#include "platform/SharedMemory.h"

#include <QFile>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Growing adds zeros, and two processes growing a new block at once agree.
bool HasSize(int fd, qsizetype size) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return false;
  return info.st_size >= size || ::ftruncate(fd, size) == 0;
}

}  // namespace

SharedMemory::SharedMemory(const QString& path, qsizetype size) {
  if (path.isEmpty()) return;
  // O_NOFOLLOW makes a final symbolic link fail the open, and O_NONBLOCK keeps a FIFO from
  // blocking it before the regular-file check.
  const int fd = ::open(QFile::encodeName(path).constData(),
                        O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return;
  struct stat info {};
  const bool ours = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
  if (ours && HasSize(fd, size)) {
    void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data != MAP_FAILED) {
      fd_ = fd;
      data_ = data;
      size_ = size;
      return;
    }
  }
  ::close(fd);
}

SharedMemory::~SharedMemory() {
  if (data_) ::munmap(data_, size_);
  if (fd_ >= 0) ::close(fd_);
}

bool SharedMemory::EnsureSize() const { return data_ && HasSize(fd_, size_); }

void SharedMemory::Remove(const QString& path) { ::unlink(QFile::encodeName(path).constData()); }

}  // namespace platform
