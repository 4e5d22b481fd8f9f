/*
 * Lays the shared Layout over a SharedMemory block as a ring of kSlots slots, with write n in slot
 * n % kSlots. A writer makes the slot's version odd, fills the slot, makes it even and then
 * publishes the count. A reader copies a slot and keeps the copy only when the version was even
 * and unchanged across it. Listeners poll WriteCount or sleep on that same word through the futex
 * helpers, which Write wakes.
 */
#include "platform/SharedMessageBlock.h"

#include <algorithm>

#include "platform/Futex.h"

namespace platform {

namespace {

// Tries for ReadLast; failing needs kSlots writes during one copy.
constexpr int kReadLastAttempts = 3;

}  // namespace

SharedMessageBlock::SharedMessageBlock(const QString& path) : memory_(path, sizeof(Layout)) {
  static_assert(std::atomic<quint32>::is_always_lock_free);
  if (memory_.IsValid()) layout_ = static_cast<Layout*>(memory_.Data());
}

bool SharedMessageBlock::Write(QStringView text, quint64 tag) {
  if (!Fits(text) || !memory_.EnsureSize()) return false;
  // A relaxed load is enough because writers hold the writer lock. Write 9 lands in slot 9 % 8 =
  // 1, over write 1.
  const quint32 number = layout_->write_count.load(std::memory_order_relaxed) + 1;
  Slot& slot = layout_->ring[number % kSlots];
  // Always odd: an even 4 becomes 5, and a slot that a dead writer left at 5 becomes 6 | 1 = 7.
  const quint32 version = (slot.version.load(std::memory_order_relaxed) + 1) | 1u;
  slot.version.store(version, std::memory_order_relaxed);
  // Makes the odd version visible before any of the data stores below.
  std::atomic_thread_fence(std::memory_order_release);
  slot.number = number;
  slot.tag = tag;
  std::copy_n(text.utf16(), text.size(), slot.text);
  slot.text[text.size()] = u'\0';
  slot.version.store(version + 1, std::memory_order_release);
  layout_->write_count.store(number, std::memory_order_release);
  FutexWakeAll(layout_->write_count);
  return true;
}

quint32 SharedMessageBlock::WriteCount() const {
  if (!memory_.EnsureSize()) return 0;
  return layout_->write_count.load(std::memory_order_acquire);
}

std::optional<SharedMessageBlock::Message> SharedMessageBlock::Read(quint32 number) const {
  if (number == 0 || !memory_.EnsureSize()) return std::nullopt;
  const Slot& slot = layout_->ring[number % kSlots];
  const quint32 before = slot.version.load(std::memory_order_acquire);
  // Absent while the slot is being written, or once it holds another write.
  if (before % 2 != 0 || slot.number != number) return std::nullopt;
  const char16_t* end = std::find(slot.text, slot.text + kTextUnits, u'\0');
  Message message;
  if (end != slot.text + kTextUnits) message.text = QString::fromUtf16(slot.text, end - slot.text);
  message.tag = slot.tag;
  std::atomic_thread_fence(std::memory_order_acquire);
  // A changed version means a writer touched the slot during the copy.
  if (slot.version.load(std::memory_order_relaxed) != before) return std::nullopt;
  return message;
}

std::optional<SharedMessageBlock::Message> SharedMessageBlock::ReadLast() const {
  for (int attempt = 0; attempt < kReadLastAttempts; ++attempt) {
    const quint32 count = WriteCount();
    if (count == 0) return std::nullopt;
    if (std::optional<Message> message = Read(count)) return message;
  }
  return std::nullopt;
}

void SharedMessageBlock::WaitForWrite(quint32 seen_count, std::chrono::milliseconds timeout) const {
  // The futex call itself reports a cut block as a fault instead of a signal.
  FutexWait(layout_->write_count, seen_count, timeout);
}

void SharedMessageBlock::WakeWaiters() const { FutexWakeAll(layout_->write_count); }

}  // namespace platform
