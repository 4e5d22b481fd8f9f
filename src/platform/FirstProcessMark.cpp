#include "platform/FirstProcessMark.h"

namespace platform {

FirstProcessMark::FirstProcessMark(const QString& mark_path, const QString& gate_path)
    : mark_(mark_path) {
  FileLock gate(gate_path);
  if (!gate.LockExclusive()) return;
  // Turning the exclusive lock into a shared one is not atomic; the gate keeps
  // another start from testing in between.
  first_ = mark_.TryLockExclusive();
  if (!mark_.LockShared()) first_ = false;
}

}  // namespace platform
