#include "platform/FirstProcessMark.h"

#include <QtDebug>

namespace platform {

namespace {

// Starts that find the gate taken this long give up and count as not first.
constexpr std::chrono::milliseconds kGateWait(5000);

}  // namespace

FirstProcessMark::FirstProcessMark(const QString& mark_path, const QString& gate_path)
    : mark_(mark_path) {
  FileLock gate(gate_path);
  if (!gate.LockExclusive(kGateWait)) {
    qWarning("The first-process gate stayed taken; this start counts as not first.");
    return;
  }
  // Turning the exclusive lock into a shared one is not atomic; the gate keeps
  // another start from testing in between.
  first_ = mark_.TryLockExclusive();
  if (!mark_.LockShared(kGateWait)) first_ = false;
}

}  // namespace platform
