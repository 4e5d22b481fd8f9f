/*
 * Formats fault lines and sends them to one of three places: except.log, appended on each call
 * under a process-wide mutex; standard error, while no folder is set; or the debug output.
 * SetFaultLogFolder and LogFault share the log path, and both hold LogMutex to reach it. Guard
 * code builds the text with ExceptionFaultText or MachineFaultText and passes it to ReportFault,
 * which picks the sink.
 */
#include "common/FaultLog.h"

#include <QDebug>
#include <QFile>
#include <QMutex>

#include <cstdio>

#include "common/AnsiPrefix.h"
#include "common/CodePage.h"

namespace {

QMutex& LogMutex() {
  static QMutex mutex;
  return mutex;
}

// Guarded by LogMutex().
QString& LogPath() {
  static QString path;
  return path;
}

// The time is read before any lock is taken, so the stamp records when the fault was reported, not
// when the mutex was won.
QString CurrentFaultLine(QStringView text) { return FaultLine(text, QDateTime::currentDateTime()); }

// Keeps only what follows the last slash or backslash: "src\\common\\Foo.cpp" gives "Foo.cpp", and
// a name with neither comes back whole.
QString BareFileName(const char* source_file) {
  const char* name = source_file;
  for (const char* p = source_file; *p; ++p) {
    if (*p == '/' || *p == '\\') name = p + 1;
  }
  return QString::fromLocal8Bit(name);
}

}  // namespace

void SetFaultLogFolder(const QString& folder) {
  QMutexLocker lock(&LogMutex());
  LogPath() = folder.isEmpty() ? QString() : folder + QStringLiteral("/except.log");
}

QString FaultLine(QStringView text, const QDateTime& when) {
  return QStringLiteral("[%1] %2\r\n")
      .arg(when.toString(u"MM/dd/yy HH:mm:ss"), codepage::FromAnsi(AnsiPrefix(text, kMaxFaultTextBytes)));
}

void LogFault(QStringView text) {
  const QString line = CurrentFaultLine(text);
  QMutexLocker lock(&LogMutex());
  // An empty path, either never set or set from an empty folder, sends the line to stderr in the
  // local 8-bit encoding rather than the ANSI code page.
  if (LogPath().isEmpty()) {
    const QByteArray bytes = line.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    return;
  }
  QFile file(LogPath());
  // A new log is the user's own: it may name the pages and files involved.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    return;
  file.write(codepage::ToAnsi(line));
}

// chopped(2) drops the CR LF that FaultLine appends, since qDebug ends the line itself.
void LogFaultToDebugOutput(QStringView text) { qDebug().noquote() << CurrentFaultLine(text).chopped(2); }

QString ExceptionFaultText(const char* source_file, int line) {
  return QStringLiteral("Type=5 File=%1 Line=%2").arg(BareFileName(source_file), QString::number(line));
}

QString MachineFaultText(const char* source_file, int line, quint32 code, quintptr address) {
  return QStringLiteral("Type=1 File=%1 Line=%2 ExceptCode=%3 Address=%4")
      .arg(BareFileName(source_file), QString::number(line), QString::number(code, 16),
           QString::number(address, 16));
}

void ReportFault(FaultSink sink, QStringView text) {
  if (sink == FaultSink::kDebugOutput) {
    LogFaultToDebugOutput(text);
  } else {
    LogFault(text);
  }
}
