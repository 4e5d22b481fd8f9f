#pragma once

#include <QString>

#include "favorites/SyncMessage.h"

// A component that wants the messages of the cross-process bus.
class SyncListener {
 public:
  virtual ~SyncListener() = default;
  // Called on the channel's listener thread: work on windows must be handed
  // to their own thread (SyncChannelRelay does that).
  virtual void OnSyncMessage(SyncMessageKind kind, int number, const QString& payload) = 0;
};
