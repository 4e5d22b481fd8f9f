#pragma once

#include <QObject>
#include <QString>

#include "favorites/SyncListener.h"

class SyncChannel;

// Brings the bus's messages to Qt objects: registered on a channel for its own
// lifetime, it emits every message as a signal from the listener thread, so a
// receiver living on another thread (a window) gets it queued on its own.
class SyncChannelRelay : public QObject, public SyncListener {
  Q_OBJECT

 public:
  explicit SyncChannelRelay(SyncChannel& channel, QObject* parent = nullptr);
  ~SyncChannelRelay() override;

  void OnSyncMessage(SyncMessageKind kind, int number, const QString& payload) override;

 signals:
  void MessageReceived(SyncMessageKind kind, int number, const QString& payload);

 private:
  SyncChannel& channel_;
};
