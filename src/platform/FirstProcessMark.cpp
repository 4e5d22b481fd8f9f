#include "platform/FirstProcessMark.h"

#include <QtDebug>

namespace platform {

FirstProcessMark::FirstProcessMark(const QString& mark_path, const QString& gate_path,
                                   std::chrono::milliseconds gate_wait)
    : mark_(mark_path) {
  FileLock gate(gate_path);
  if (!gate.LockExclusive(gate_wait)) {
    qWarning("The first-process gate stayed taken; this start counts as not first.");
    return;
  }
  // Turning the exclusive lock into a shared one is not atomic; the gate keeps
  // another start from testing in between.
  first_ = mark_.TryLockExclusive();
  if (!mark_.LockShared(gate_wait)) first_ = false;
}

}  // namespace platform
