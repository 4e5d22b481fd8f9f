#include "common/FileStamp.h"

#include <QFile>
#include <cstdlib>
#include <sys/stat.h>
#include <time.h>

namespace {

// Several ticks of the clock that stamps files.
constexpr qint64 kSettledAfterNs = 50'000'000;

FileStamp FromStat(const struct stat& info) {
  FileStamp stamp;
  stamp.exists = true;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = info.st_size;
  stamp.modified_ns = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  stamp.changed_ns = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
  return stamp;
}

}  // namespace

FileStamp FileStamp::Of(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
  return FromStat(info);
}

FileStamp FileStamp::OfOpen(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {};
  return FromStat(info);
}

bool FileStamp::IsSettled() const {
  timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const qint64 now_ns = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
  // A time far ahead of the clock (a file from elsewhere) cannot be met by a
  // change made now either.
  return std::abs(now_ns - modified_ns) > kSettledAfterNs &&
         std::abs(now_ns - changed_ns) > kSettledAfterNs;
}
