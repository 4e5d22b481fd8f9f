// A browser-like process on the bus, driven by the tests. Commands on stdin,
// one per line (texts percent-encoded UTF-8):
//   action <number> <deliver_to_self 0|1> <payload>   answers "sent <0|1>"
//   property <number> <deliver_to_self 0|1> <value>   answers "sent <0|1>"
//   get <number>                                      answers "got <value>"
//   burst <number> <count> <tag> <repeat>             writes `count` actions, each
//       with the payload (tag + index + ";") repeated `repeat` times; answers
//       "wrote <index> <0|1>" for each, then "burst done"
// Prints "ready <first 0|1>" once it listens, and "recv <kind> <number> <payload>"
// for every message it receives. Ends at end of input.
#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

#include "favorites/SyncChannel.h"
#include "favorites/SyncListener.h"

namespace {

std::mutex output_mutex;

void Print(const QByteArray& line) {
  std::lock_guard lock(output_mutex);
  std::fwrite(line.constData(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

QByteArray Encoded(const QString& text) { return text.toUtf8().toPercentEncoding(); }

QString Decoded(const QByteArray& text) {
  return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

QByteArray Flag(bool value) { return value ? "1" : "0"; }

class Printer : public SyncListener {
 public:
  void OnSyncMessage(SyncMessageKind kind, int number, const QString& payload) override {
    Print("recv " + QByteArray::number(static_cast<int>(kind)) + ' ' +
          QByteArray::number(number) + ' ' + Encoded(payload));
  }
};

void Burst(SyncChannel& channel, int number, int count, const QString& tag, int repeat) {
  for (int i = 0; i < count; ++i) {
    const QString payload = (tag + QString::number(i) + u';').repeated(repeat);
    Print("wrote " + QByteArray::number(i) + ' ' +
          Flag(channel.SendAction(number, payload, false)));
  }
  Print("burst done");
}

void Run(SyncChannel& channel, const QList<QByteArray>& words) {
  const QByteArray& command = words.value(0);
  const int number = words.value(1).toInt();
  const bool deliver_to_self = words.value(2) == "1";
  if (command == "action") {
    Print("sent " + Flag(channel.SendAction(number, Decoded(words.value(3)), deliver_to_self)));
  } else if (command == "property") {
    Print("sent " + Flag(channel.SetProperty(number, Decoded(words.value(3)), deliver_to_self)));
  } else if (command == "get") {
    Print("got " + Encoded(channel.GetProperty(number)));
  } else if (command == "burst") {
    Burst(channel, number, words.value(2).toInt(), QString::fromUtf8(words.value(3)),
          words.value(4).toInt());
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  SyncChannel& channel = SyncChannel::Instance();
  Printer printer;
  channel.Register(&printer);
  Print("ready " + Flag(channel.IsFirstProcess()));
  for (std::string line; std::getline(std::cin, line);) {
    Run(channel, QByteArray::fromStdString(line).split(' '));
  }
  channel.Unregister(&printer);
  return 0;
}
