#pragma once

#include <QtGlobal>
#include <atomic>
#include <chrono>

namespace platform {

// Waiting on a 32-bit word that may live in memory shared between processes.
// Sleeps while `word` still holds `expected`, at most `timeout`; returns at
// once when it holds something else. Wakes may be spurious: callers look at
// the word again.
void FutexWait(const std::atomic<quint32>& word, quint32 expected,
               std::chrono::milliseconds timeout);
// Wakes every waiter on `word`, in every process.
void FutexWakeAll(const std::atomic<quint32>& word);

}  // namespace platform
