/*
 * Starts the browser under test as a child process inside an isolated profile. VelloProfile
 * creates the profile folders and picks a random bus namespace, and its Environment points the
 * browser at them. VelloProcess merges those variables with the caller's, starts the binary and
 * gathers its combined output into output_, which WaitForOutput searches. Destroying a profile
 * removes the bus files named from its namespace.
 */
#include "VelloProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QUuid>

#include "platform/BusNames.h"

#ifndef VELLO_BINARY
#error "VELLO_BINARY names the browser executable under test"
#endif

VelloProfile::VelloProfile(const QString& root)
    : root_(root), bus_namespace_(QUuid::createUuid().toString(QUuid::Id128).left(12)) {
  QDir().mkpath(FilesFolder());
  QDir().mkpath(ConfigHome());
}

VelloProfile::~VelloProfile() {
  const platform::BusNames names = platform::BusNames::ForNamespace(bus_namespace_);
  for (const QString& path : {names.shared_memory, names.writer_lock, names.process_mark, names.process_mark_gate})
    QFile::remove(path);
}

QString VelloProfile::FilesFolder() const { return root_ + QStringLiteral("/files"); }
QString VelloProfile::ConfigHome() const { return root_ + QStringLiteral("/config"); }

QProcessEnvironment VelloProfile::Environment() const {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("VELLO_HOME"), FilesFolder());
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigHome());
  environment.insert(QStringLiteral("VELLO_BUS_NAMESPACE"), bus_namespace_);
  // The offscreen platform lets the browser run without a display.
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("VELLO_REPORT_LOADS"), QStringLiteral("1"));
  environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                     QStringLiteral("--disable-gpu --no-first-run --disable-background-networking"));
  return environment;
}

VelloProcess::VelloProcess(const VelloProfile& profile, const QStringList& arguments,
                           const QProcessEnvironment& environment)
    : process_(std::make_unique<QProcess>()) {
  QProcessEnvironment merged = profile.Environment();
  // The caller's values replace the profile's for the same name.
  for (const QString& name : environment.keys()) merged.insert(name, environment.value(name));
  process_->setProcessEnvironment(merged);
  process_->setProcessChannelMode(QProcess::MergedChannels);
  process_->start(QStringLiteral(VELLO_BINARY), arguments);
  // The result is not checked; a failed start shows up as IsRunning() being false.
  process_->waitForStarted(10000);
}

VelloProcess::~VelloProcess() {
  if (IsRunning()) {
    // terminate() gives the browser a chance to shut down; Kill() follows only after 10 seconds.
    process_->terminate();
    if (!process_->waitForFinished(10000)) Kill();
  }
}

bool VelloProcess::WaitForExit(int timeout_ms) {
  // Returns true at once for a process that has already ended.
  return process_->state() == QProcess::NotRunning || process_->waitForFinished(timeout_ms);
}

bool VelloProcess::IsRunning() const { return process_->state() != QProcess::NotRunning; }

int VelloProcess::ExitCode() const { return process_->exitCode(); }

void VelloProcess::Kill() {
  process_->kill();
  process_->waitForFinished(10000);
}

QByteArray VelloProcess::Output() {
  // readAll() consumes the bytes, so they are kept in output_ for later calls.
  output_ += process_->readAll();
  return output_;
}

bool VelloProcess::WaitForOutput(const QByteArray& text, int timeout_ms, int times) {
  QDeadlineTimer deadline(timeout_ms);
  // Counts across everything written so far, including matches seen by earlier waits.
  while (Output().count(text) < times) {
    if (deadline.hasExpired() || !IsRunning()) return false;
    process_->waitForReadyRead(100);
  }
  return true;
}
