/*
 * Reports this process's resident memory and hands freed heap back to the system. Both do nothing
 * on systems other than Linux.
 */
#include "platform/MemoryTrim.h"

#include <QFile>
#include <QList>

#ifdef Q_OS_LINUX
#include <malloc.h>
#include <unistd.h>
#endif

namespace platform {

qint64 ResidentBytes() {
#ifdef Q_OS_LINUX
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  // The second field of statm is resident pages: 2000 pages of 4096 bytes give 8192000.
  return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : 0;
#else
  return 0;
#endif
}

void ReturnFreeMemory() {
#ifdef Q_OS_LINUX
  malloc_trim(0);
#endif
}

}  // namespace platform
