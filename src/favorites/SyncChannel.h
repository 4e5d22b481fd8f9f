#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/BusNames.h"
#include "platform/FirstProcessMark.h"
#include "platform/SharedMessageBlock.h"

class SyncListener;
struct SyncMessage;

// The broadcast bus between the browser processes of one user. A write puts
// one message (SyncMessage) into the shared block and wakes every process;
// each process's listener thread hands every write it has not seen yet to the
// listeners registered in it, in order (a listener more than
// SharedMessageBlock::kSlots writes behind gets the latest ones). Writers
// never wait for each other: a write while another process writes is given up.
class SyncChannel {
 public:
  // Sent by a start that handed its address to a running frame.
  static constexpr int kStartupNoticeAction = 16;

  // The channel of this process on the user's bus, opened on first use.
  static SyncChannel& Instance();

  explicit SyncChannel(const platform::BusNames& names);
  ~SyncChannel();
  SyncChannel(const SyncChannel&) = delete;
  SyncChannel& operator=(const SyncChannel&) = delete;

  // After Unregister returns the listener is not called again.
  void Register(SyncListener* listener);
  void Unregister(SyncListener* listener);

  // False when the message was not written: another process was writing,
  // the text is too long for the block, or the bus is not available.
  // `deliver_to_self` false keeps the message from this process's listeners.
  bool SendAction(int number, const QString& payload, bool deliver_to_self);
  bool SetProperty(int number, const QString& value, bool deliver_to_self);
  // The property as the last message holds it; empty when it does not.
  QString GetProperty(int number) const;
  bool SendStartupNotice();

  // Whether no other browser process of the user ran when this one opened
  // the channel.
  bool IsFirstProcess() const { return first_process_.IsFirst(); }

 private:
  // Builds the text while holding the writer lock.
  bool Publish(const std::function<QString()>& build, bool deliver_to_self);
  void Listen(quint32 seen_count);
  void Deliver(const SyncMessage& message);

  const QString writer_lock_path_;
  const platform::FirstProcessMark first_process_;
  platform::SharedMessageBlock block_;
  // Marks the messages that this process asked not to see.
  const quint64 own_tag_;
  std::recursive_mutex listeners_mutex_;
  std::vector<SyncListener*> listeners_;
  std::atomic<bool> stopping_{false};
  std::thread listener_thread_;
};
