#pragma once

#include <QString>
#include <QStringView>
#include <atomic>
#include <chrono>
#include <optional>

#include "platform/SharedMemory.h"

namespace platform {

// The shared block of the cross-process bus. It counts the writes and keeps
// the last kSlots messages, each in a text area of 65536 bytes as UTF-16 with
// a terminating zero, so that a listener that lags a few writes behind still
// gets every one of them. Each slot carries its own version number, odd while
// it is being written, so a reader tells a whole copy from a torn one and
// never waits for a writer.
class SharedMessageBlock {
 public:
  static constexpr qsizetype kTextUnits = 32768;
  static constexpr qsizetype kMaxTextLength = kTextUnits - 1;
  static constexpr quint32 kSlots = 8;

  // The layout that all processes share.
  struct Slot {
    std::atomic<quint32> version;
    quint32 number;  // the write it holds, counted from 1
    quint64 tag;
    char16_t text[kTextUnits];
  };
  struct Layout {
    std::atomic<quint32> write_count;  // also the word that waiters sleep on
    quint32 reserved[15];
    Slot ring[kSlots];
  };

  struct Message {
    QString text;  // empty when the slot holds no terminated text
    quint64 tag = 0;
  };

  explicit SharedMessageBlock(const QString& path);

  bool IsValid() const { return layout_ != nullptr; }
  static bool Fits(QStringView text) { return text.size() <= kMaxTextLength; }

  // Each call below first makes sure the block still has its full size
  // (SharedMemory::EnsureSize) and does nothing when it cannot.

  // Only while holding the writer lock. Copies the text in, counts the write
  // and wakes every waiter; false when the text does not fit. A writer that
  // died midway left its slot odd and the count unchanged; the next write
  // takes the slot over.
  bool Write(QStringView text, quint64 tag);

  quint32 WriteCount() const;
  // The message of write `number`; empty when the block no longer (or not
  // yet) holds it.
  std::optional<Message> Read(quint32 number) const;
  std::optional<Message> ReadLast() const;

  // Sleeps until the write count differs from `seen_count`, a wake, or the timeout.
  void WaitForWrite(quint32 seen_count, std::chrono::milliseconds timeout) const;
  void WakeWaiters() const;

 private:
  SharedMemory memory_;
  Layout* layout_ = nullptr;
};

}  // namespace platform
