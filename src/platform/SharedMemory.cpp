#include "platform/SharedMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

SharedMemory::SharedMemory(const QByteArray& name, qsizetype size) {
  const int fd = ::shm_open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  struct stat info {};
  // A block of another user's is never trusted. A block shorter than asked
  // was just created (or by an older program); growing it adds zeros, and two
  // processes growing it at once agree.
  const bool usable = ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() &&
                      (info.st_size >= size || ::ftruncate(fd, size) == 0);
  if (usable) {
    void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data != MAP_FAILED) {
      data_ = data;
      size_ = size;
    }
  }
  ::close(fd);
}

SharedMemory::~SharedMemory() {
  if (data_) ::munmap(data_, size_);
}

void SharedMemory::Remove(const QByteArray& name) { ::shm_unlink(name.constData()); }

}  // namespace platform
