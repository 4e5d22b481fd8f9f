#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {

// What another part of the program needs to know about a process by its id:
// whether it still runs and which program it runs.
class ProcessInfo {
 public:
  static qint64 CurrentProcessId();
  // A process that has ended but was not yet reaped by its parent counts as
  // ended.
  static bool IsProcessRunning(qint64 pid);
  // File name of the process's executable, without folder; empty when the
  // process does not exist or cannot be inspected.
  static QString ExecutableName(qint64 pid);
};

}  // namespace platform
