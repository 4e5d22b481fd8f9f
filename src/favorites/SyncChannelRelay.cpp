/*
 * Registers itself on the channel for its whole lifetime and turns each OnSyncMessage callback
 * into a MessageReceived signal emitted on the listener thread.
 */
#include "favorites/SyncChannelRelay.h"

#include "favorites/SyncChannel.h"

SyncChannelRelay::SyncChannelRelay(SyncChannel& channel, QObject* parent)
    : QObject(parent), channel_(channel) {
  channel_.Register(this);
}

SyncChannelRelay::~SyncChannelRelay() { channel_.Unregister(this); }

void SyncChannelRelay::OnSyncMessage(SyncMessageKind kind, int number, const QString& payload) {
  emit MessageReceived(kind, number, payload);
}
