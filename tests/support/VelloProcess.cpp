#include "VelloProcess.h"

#include <QDir>

#ifndef VELLO_BINARY
#error "VELLO_BINARY names the browser executable under test"
#endif

VelloProfile::VelloProfile(const QString& root) : root_(root) {
  QDir().mkpath(FilesFolder());
  QDir().mkpath(ConfigHome());
}

QString VelloProfile::FilesFolder() const { return root_ + QStringLiteral("/files"); }
QString VelloProfile::ConfigHome() const { return root_ + QStringLiteral("/config"); }

QProcessEnvironment VelloProfile::Environment() const {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("VELLO_HOME"), FilesFolder());
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigHome());
  environment.insert(QStringLiteral("VELLO_BUS_NAMESPACE"), QDir(root_).dirName());
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                     QStringLiteral("--disable-gpu --no-first-run --disable-background-networking"));
  return environment;
}

VelloProcess::VelloProcess(const VelloProfile& profile, const QStringList& arguments)
    : process_(std::make_unique<QProcess>()) {
  process_->setProcessEnvironment(profile.Environment());
  process_->setProcessChannelMode(QProcess::MergedChannels);
  process_->start(QStringLiteral(VELLO_BINARY), arguments);
  process_->waitForStarted(10000);
}

VelloProcess::~VelloProcess() {
  if (IsRunning()) {
    process_->terminate();
    if (!process_->waitForFinished(10000)) Kill();
  }
}

bool VelloProcess::WaitForExit(int timeout_ms) {
  return process_->state() == QProcess::NotRunning || process_->waitForFinished(timeout_ms);
}

bool VelloProcess::IsRunning() const { return process_->state() != QProcess::NotRunning; }

int VelloProcess::ExitCode() const { return process_->exitCode(); }

void VelloProcess::Kill() {
  process_->kill();
  process_->waitForFinished(10000);
}

QByteArray VelloProcess::Output() { return process_->readAll(); }
