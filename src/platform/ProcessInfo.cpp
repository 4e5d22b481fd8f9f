/*
 * Answers questions about a process by its id from /proc: whether it still runs, and its
 * executable's file name. A missing entry or one that cannot be read makes the answer false or
 * empty.
 */
#include "platform/ProcessInfo.h"

#include <QFile>
#include <QFileInfo>
#include <limits.h>
#include <unistd.h>

namespace platform {

namespace {

QString ProcPath(qint64 pid, const char* entry) {
  return QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(entry));
}

}  // namespace

qint64 ProcessInfo::CurrentProcessId() { return ::getpid(); }

bool ProcessInfo::IsProcessRunning(qint64 pid) {
  if (pid <= 0) return false;
  QFile stat(ProcPath(pid, "stat"));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  // "pid (command) state ..."; the command may itself hold ")".
  const QByteArray line = stat.readAll();
  // The last ")" is taken, so "12 (a) b) S ..." still finds the state "S", two characters after
  // it.
  const qsizetype close = line.lastIndexOf(')');
  // The state character must lie inside the line.
  if (close < 0 || close + 2 >= line.size()) return false;
  const char state = line.at(close + 2);
  // "Z" is a process that has ended but was not reaped; "X" and "x" are dead ones.
  return state != 'Z' && state != 'X' && state != 'x';
}

QString ProcessInfo::ExecutableName(qint64 pid) {
  if (pid <= 0) return {};
  char buffer[PATH_MAX];
  // readlink writes no terminator, so the returned length bounds the text.
  const ssize_t length = ::readlink(QFile::encodeName(ProcPath(pid, "exe")).constData(), buffer,
                                    sizeof buffer);
  // Zero or less means the link is gone or this user may not read it.
  if (length <= 0) return {};
  QString target = QFile::decodeName(QByteArray(buffer, length));
  // An executable replaced while running (an update) reads "name (deleted)".
  const QLatin1String deleted(" (deleted)");
  if (target.endsWith(deleted)) target.chop(deleted.size());
  return QFileInfo(target).fileName();
}

}  // namespace platform
