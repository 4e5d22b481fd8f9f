#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <utility>

// Fault logging of guarded code. Lines go to except.log in the files folder
// as "[MM/dd/yy HH:mm:ss] text\r\n" in the ANSI code page; nothing is shown
// to the user.

// The caller's text is cut to this many ANSI bytes, at a whole character.
inline constexpr qsizetype kMaxFaultTextBytes = 512;

// Where except.log lives. Until a folder is set (or after an empty one),
// lines go to the standard error stream.
void SetFaultLogFolder(const QString& folder);

// The line LogFault writes for `text` at `when`.
QString FaultLine(QStringView text, const QDateTime& when);

// Appends one line. Safe across threads (a mutex) and processes (the file is
// opened per call in append mode, and the line written in one piece). When
// the file cannot be opened, the line is lost.
void LogFault(QStringView text);

// The twin for code that reports to the debug output instead of the file.
void LogFaultToDebugOutput(QStringView text);

// "Type=5 File=<bare file name> Line=<line>": any exception.
QString ExceptionFaultText(const char* source_file, int line);
// "Type=1 File=... Line=... ExceptCode=<hex> Address=<hex>": a machine fault.
QString MachineFaultText(const char* source_file, int line, quint32 code, quintptr address);

// What a platform fault translator throws, so that guards can tell a machine
// fault (type 1) from any other exception (type 5).
struct MachineFault {
  quint32 code = 0;
  quintptr address = 0;
};

enum class FaultSink { kLogFile, kDebugOutput };

void ReportFault(FaultSink sink, QStringView text);

// Runs `body`; an escaping exception is logged with the guard's place and
// swallowed, and the caller goes on. Returns whether `body` completed.
template <typename Body>
bool RunGuarded(const char* source_file, int line, FaultSink sink, Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (const MachineFault& fault) {
    ReportFault(sink, MachineFaultText(source_file, line, fault.code, fault.address));
  } catch (...) {
    ReportFault(sink, ExceptionFaultText(source_file, line));
  }
  return false;
}

// VELLO_GUARD([&] { ... }); logs to except.log, VELLO_GUARD_DEBUG to the
// debug output.
#define VELLO_GUARD(...) ::RunGuarded(__FILE__, __LINE__, ::FaultSink::kLogFile, __VA_ARGS__)
#define VELLO_GUARD_DEBUG(...) ::RunGuarded(__FILE__, __LINE__, ::FaultSink::kDebugOutput, __VA_ARGS__)
