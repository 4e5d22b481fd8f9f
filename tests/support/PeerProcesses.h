#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Starts `program` once per argument list, waits until every process has
// written its ready line, lets them all go at once (a "go" line) and waits
// for them to end. Empty when every process ended with code 0; otherwise
// what went wrong.
inline QString RunPeersTogether(const QString& program, const QList<QStringList>& argument_lists,
                                int finish_ms) {
  std::vector<std::unique_ptr<QProcess>> peers;
  for (const QStringList& arguments : argument_lists) {
    auto& peer = peers.emplace_back(std::make_unique<QProcess>());
    peer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer->start(program, arguments);
    if (!peer->waitForStarted(10000)) return QStringLiteral("did not start: ") + arguments.join(u' ');
  }
  for (auto& peer : peers) {
    while (!peer->canReadLine()) {
      if (!peer->waitForReadyRead(10000)) return QStringLiteral("never said it was ready");
    }
  }
  for (auto& peer : peers) peer->write("go\n");
  for (auto& peer : peers) {
    if (!peer->waitForBytesWritten(10000)) return QStringLiteral("could not be let go");
  }
  QString failures;
  for (auto& peer : peers) {
    if (!peer->waitForFinished(finish_ms)) return QStringLiteral("did not finish in time");
    if (peer->exitStatus() != QProcess::NormalExit || peer->exitCode() != 0)
      failures += QStringLiteral("a peer ended with code %1; ").arg(peer->exitCode());
  }
  return failures;
}
