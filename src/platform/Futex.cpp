/*
 * Puts a thread to sleep on a 32-bit word and wakes it, through the Linux futex system call, so
 * that threads of different processes can wait on the same shared word.
 */
#include "platform/Futex.h"

#include <climits>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

// The system call reads the atomic's storage as a bare 32-bit word, so the atomic must add no size
// and need no lock of its own.
static_assert(sizeof(std::atomic<quint32>) == sizeof(quint32) &&
                  std::atomic<quint32>::is_always_lock_free,
              "the futex word must be a plain 32-bit word");

long Futex(const std::atomic<quint32>& word, int operation, quint32 value,
           const timespec* timeout) {
  // Not FUTEX_PRIVATE_FLAG: the word is shared between processes.
  return ::syscall(SYS_futex, reinterpret_cast<const quint32*>(&word), operation, value, timeout,
                   nullptr, 0);
}

}  // namespace

void FutexWait(const std::atomic<quint32>& word, quint32 expected,
               std::chrono::milliseconds timeout) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
  // The millisecond timeout is split into whole seconds and leftover nanoseconds: 1500 ms gives 1
  // s and 500 × 1000000 = 500000000 ns.
  const timespec relative{static_cast<time_t>(seconds.count()),
                          static_cast<long>((timeout - seconds).count() * 1000000)};
  Futex(word, FUTEX_WAIT, expected, &relative);
}

// INT_MAX as the count wakes every waiter at once.
void FutexWakeAll(const std::atomic<quint32>& word) { Futex(word, FUTEX_WAKE, INT_MAX, nullptr); }

}  // namespace platform
