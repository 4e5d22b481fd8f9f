#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <optional>
#include <ostream>

#include "favorites/SyncMessage.h"

// Drives one bus_peer process: a separate browser-like process on the bus
// named by `bus_namespace`.
class BusPeer {
 public:
  struct Message {
    SyncMessageKind kind;
    int number;
    QString payload;
    bool operator==(const Message&) const = default;
    friend void PrintTo(const Message& message, std::ostream* out) {
      *out << "{" << static_cast<int>(message.kind) << ", " << message.number << ", \""
           << message.payload.toStdString() << "\"}";
    }
  };

  BusPeer(const QString& bus_namespace, const QString& config_home);
  ~BusPeer();

  // Starts the process and waits until it listens.
  bool Start();
  bool IsFirst() const { return first_; }
  qint64 ProcessId() const { return process_.processId(); }
  void Kill();

  bool SendAction(int number, const QString& payload, bool deliver_to_self);
  bool SetProperty(int number, const QString& value, bool deliver_to_self);
  QString GetProperty(int number);
  // Asks for `count` actions written as fast as possible; returns which of
  // them were written. WaitForBurst collects the answer.
  void StartBurst(int number, int count, const QString& tag, int repeat);
  QList<bool> WaitForBurst();
  static QString BurstPayload(const QString& tag, int index, int repeat);

  // Waits (generously) until at least `count` messages have arrived.
  bool WaitForMessages(qsizetype count);
  const QList<Message>& Messages() const { return messages_; }

 private:
  void Send(const QByteArray& command);
  // The next answer line that starts with `prefix`, without it; messages
  // seen on the way are collected.
  std::optional<QByteArray> Answer(const QByteArray& prefix);
  bool ReadLine(QByteArray* line);
  bool Collect(const QByteArray& line);

  QProcess process_;
  bool first_ = false;
  QList<Message> messages_;
};
