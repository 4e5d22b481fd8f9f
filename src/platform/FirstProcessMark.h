#pragma once

#include <QString>
#include <chrono>

#include "platform/FileLock.h"

namespace platform {

// Tells the first of the user's browser processes from later ones. Every
// process holds a shared lock on the mark file for its whole life; a process
// is first when it found no other holder. The kernel drops the lock of a
// process however it ends, so a killed process never makes the next start
// think it is not first, while any process still running keeps the mark.
class FirstProcessMark {
 public:
  static constexpr std::chrono::milliseconds kDefaultGateWait{5000};

  // `gate_path` orders the test-and-take of simultaneous starts. A start that
  // finds the gate taken for `gate_wait` gives up and counts as not first.
  FirstProcessMark(const QString& mark_path, const QString& gate_path,
                   std::chrono::milliseconds gate_wait = kDefaultGateWait);

  // False too when the lock files cannot be used: a start that cannot tell
  // must not act as if it were alone.
  bool IsFirst() const { return first_; }

 private:
  FileLock mark_;
  bool first_ = false;
};

}  // namespace platform
