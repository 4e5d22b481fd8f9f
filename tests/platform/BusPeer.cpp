/*
 * Drives a bus_peer child through a line protocol on its standard input and output. Each command
 * is one line, and the peer answers with lines that start "ready ", "sent ", "got " or "wrote ".
 * "recv " lines report messages the peer received and may arrive between any of these, so every
 * read goes through Answer or WaitForMessages, which pass them to Collect and keep them in
 * messages_. Payloads travel as percent-encoded UTF-8 so that spaces and line breaks cannot split
 * a line, and each line read is bounded by kWaitMs.
 */
#include "BusPeer.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>

namespace {

constexpr int kWaitMs = 5000;

QByteArray Encoded(const QString& text) { return text.toUtf8().toPercentEncoding(); }

QString Decoded(const QByteArray& text) {
  return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

QByteArray Flag(bool value) { return value ? "1" : "0"; }

}  // namespace

// The environment picks the bus namespace and configuration folder for the child, and its error
// output is forwarded to the test's own.
BusPeer::BusPeer(const QString& bus_namespace, const QString& config_home) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("VELLO_BUS_NAMESPACE"), bus_namespace);
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config_home);
  process_.setProcessEnvironment(environment);
  process_.setProgram(QStringLiteral(VELLO_BUS_PEER));
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

BusPeer::~BusPeer() {
  if (process_.state() == QProcess::NotRunning) return;
  // Closing its input lets the peer see the end of its commands; it is killed only if it has not
  // exited within kWaitMs.
  process_.closeWriteChannel();
  if (!process_.waitForFinished(kWaitMs)) Kill();
}

bool BusPeer::Start() {
  process_.start();
  if (!process_.waitForStarted(kWaitMs)) return false;
  const std::optional<QByteArray> answer = Answer("ready ");
  // An answer of exactly "1" after "ready " marks the first process on the bus; any other answer
  // counts as not first.
  first_ = answer == "1";
  return answer.has_value();
}

void BusPeer::Kill() {
  process_.kill();
  process_.waitForFinished(kWaitMs);
}

bool BusPeer::SendAction(int number, const QString& payload, bool deliver_to_self) {
  Send("action " + QByteArray::number(number) + ' ' + Flag(deliver_to_self) + ' ' +
       Encoded(payload));
  // Anything but exactly "1", including no answer at all, counts as not sent.
  return Answer("sent ") == "1";
}

bool BusPeer::SetProperty(int number, const QString& value, bool deliver_to_self) {
  Send("property " + QByteArray::number(number) + ' ' + Flag(deliver_to_self) + ' ' +
       Encoded(value));
  return Answer("sent ") == "1";
}

QString BusPeer::GetProperty(int number) {
  Send("get " + QByteArray::number(number));
  // With no answer, the result is an empty string.
  return Decoded(Answer("got ").value_or(QByteArray()));
}

void BusPeer::StartBurst(int number, int count, const QString& tag, int repeat) {
  // Unlike payloads, the tag is not percent-encoded, so it is sent as one word only if it holds no
  // space or line break.
  Send("burst " + QByteArray::number(number) + ' ' + QByteArray::number(count) + ' ' +
       tag.toUtf8() + ' ' + QByteArray::number(repeat));
}

QList<bool> BusPeer::WaitForBurst() {
  QList<bool> written;
  for (;;) {
    const std::optional<QByteArray> answer = Answer("wrote ");
    if (!answer) return written;  // "burst done", or a peer that died
    // A "wrote " line ending in " 1" counts as written; any other counts as not.
    written.append(answer->endsWith(" 1"));
  }
}

QString BusPeer::BurstPayload(const QString& tag, int index, int repeat) {
  // For example, tag "x", index 3 and repeat 2 give "x3;x3;".
  return (tag + QString::number(index) + u';').repeated(repeat);
}

bool BusPeer::WaitForMessages(qsizetype count) {
  const QDeadlineTimer deadline(kWaitMs);
  QByteArray line;
  while (messages_.size() < count) {
    // One deadline covers the whole wait, on top of each ReadLine's own limit.
    if (deadline.hasExpired() || !ReadLine(&line)) return false;
    Collect(line);
  }
  return true;
}

void BusPeer::Send(const QByteArray& command) {
  process_.write(command + '\n');
  // Out now, not when this peer is next waited for: bursts must overlap.
  process_.waitForBytesWritten(kWaitMs);
}

std::optional<QByteArray> BusPeer::Answer(const QByteArray& prefix) {
  QByteArray line;
  while (ReadLine(&line)) {
    if (Collect(line)) continue;
    if (line.startsWith(prefix)) return line.mid(prefix.size());
    // A line with any other prefix ends the wait and is dropped.
    return std::nullopt;
  }
  return std::nullopt;
}

// Reads one line without its trailing newline; waitForReadyRead also returns false once the
// process has exited.
bool BusPeer::ReadLine(QByteArray* line) {
  const QDeadlineTimer deadline(kWaitMs);
  while (!process_.canReadLine()) {
    if (deadline.hasExpired() || !process_.waitForReadyRead(deadline.remainingTime())) {
      return false;
    }
  }
  *line = process_.readLine().chopped(1);
  return true;
}

bool BusPeer::Collect(const QByteArray& line) {
  if (!line.startsWith("recv ")) return false;
  const QList<QByteArray> words = line.split(' ');
  // Words that are missing become 0 or an empty payload through value(); the kind is sent as its
  // number.
  messages_.append({static_cast<SyncMessageKind>(words.value(1).toInt()), words.value(2).toInt(),
                    Decoded(words.value(3))});
  return true;
}
