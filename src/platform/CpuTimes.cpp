#include "platform/CpuTimes.h"

#include <QFile>
#include <QList>

namespace platform {

std::optional<CpuTimes> ReadCpuTimes() {
  QFile stat(QStringLiteral("/proc/stat"));
  if (!stat.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray line = stat.readLine();
  // "cpu  user nice system idle iowait irq softirq steal ..."
  const QList<QByteArray> fields = line.simplified().split(' ');
  if (fields.size() < 5 || fields.first() != "cpu") return std::nullopt;
  CpuTimes times;
  for (qsizetype i = 1; i < fields.size(); ++i) {
    bool ok = false;
    const quint64 value = fields.at(i).toULongLong(&ok);
    if (!ok) return std::nullopt;
    // Guest time is already counted in user time.
    if (i <= 8) times.total += value;
    if (i == 4 || i == 5) times.idle += value;  // idle and waiting for I/O
  }
  return times;
}

}  // namespace platform
