#include "favorites/SyncChannel.h"

#include <QRandomGenerator>
#include <algorithm>
#include <chrono>

#include "favorites/SyncListener.h"
#include "favorites/SyncMessage.h"
#include "platform/FileLock.h"

namespace {

using platform::SharedMessageBlock;

// A wake meant for shutdown can slip in just before the listener sleeps; it
// then notices within this time.
constexpr std::chrono::milliseconds kWaitSlice(250);

quint64 NewOwnTag() {
  // Zero stands for "deliver to everyone".
  return QRandomGenerator::system()->generate64() | 1u;
}

}  // namespace

SyncChannel& SyncChannel::Instance() {
  static SyncChannel channel(platform::BusNames::ForCurrentUser());
  return channel;
}

SyncChannel::SyncChannel(const platform::BusNames& names)
    : writer_lock_path_(names.writer_lock),
      first_process_(names.process_mark, names.process_mark_gate),
      block_(names.shared_memory),
      own_tag_(NewOwnTag()) {
  if (block_.IsValid()) {
    listener_thread_ = std::thread(&SyncChannel::Listen, this, block_.WriteCount());
  }
}

SyncChannel::~SyncChannel() {
  if (!listener_thread_.joinable()) return;
  stopping_ = true;
  // Wakes the listeners of the other processes too; they find nothing new.
  block_.WakeWaiters();
  listener_thread_.join();
}

void SyncChannel::Register(SyncListener* listener) {
  std::lock_guard lock(listeners_mutex_);
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
    listeners_.push_back(listener);
  }
}

void SyncChannel::Unregister(SyncListener* listener) {
  std::lock_guard lock(listeners_mutex_);
  std::erase(listeners_, listener);
}

bool SyncChannel::SendAction(int number, const QString& payload, bool deliver_to_self) {
  return Publish(
      [&] {
        // Every action carries the session cookie on, so that a process
        // started later still finds it.
        return SyncMessage::ActionText(number, payload,
                                       GetProperty(SyncMessage::kCookieProperty));
      },
      deliver_to_self);
}

bool SyncChannel::SetProperty(int number, const QString& value, bool deliver_to_self) {
  return Publish([&] { return SyncMessage::PropertyText(number, value); }, deliver_to_self);
}

QString SyncChannel::GetProperty(int number) const {
  if (!block_.IsValid()) return {};
  const std::optional<SharedMessageBlock::Message> last = block_.ReadLast();
  return last ? SyncMessage::PropertyOf(last->text, number) : QString();
}

bool SyncChannel::SendStartupNotice() { return SendAction(kStartupNoticeAction, {}, true); }

bool SyncChannel::Publish(const std::function<QString()>& build, bool deliver_to_self) {
  if (!block_.IsValid()) return false;
  platform::FileLock writer(writer_lock_path_);
  if (!writer.TryLockExclusive()) return false;
  return block_.Write(build(), deliver_to_self ? 0 : own_tag_);
}

void SyncChannel::Listen(quint32 seen_count) {
  while (!stopping_) {
    block_.WaitForWrite(seen_count, kWaitSlice);
    if (stopping_) break;
    const quint32 count = block_.WriteCount();
    // Every write not seen yet that the block still holds, oldest first.
    const quint32 unseen = std::min(count - seen_count, SharedMessageBlock::kSlots);
    for (quint32 number = count - unseen + 1; number != count + 1; ++number) {
      const std::optional<SharedMessageBlock::Message> written = block_.Read(number);
      if (!written || written->tag == own_tag_) continue;
      // A message that does not parse is dropped.
      if (const std::optional<SyncMessage> message = SyncMessage::Parse(written->text)) {
        Deliver(*message);
      }
    }
    seen_count = count;
  }
}

void SyncChannel::Deliver(const SyncMessage& message) {
  // Held while calling, so that Unregister waits for a call under way; a
  // listener may still unregister (itself or another) from its call.
  std::lock_guard lock(listeners_mutex_);
  const std::vector<SyncListener*> listeners = listeners_;
  for (SyncListener* listener : listeners) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) {
      listener->OnSyncMessage(message.kind, message.number, message.payload);
    }
  }
}
