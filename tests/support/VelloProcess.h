#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <memory>

// The built browser started as a real process with a private profile: its
// files folder, its per-user settings and its bus are the test's own.
class VelloProfile {
 public:
  explicit VelloProfile(const QString& root);
  // Removes the bus objects the processes of this profile shared.
  ~VelloProfile();
  VelloProfile(const VelloProfile&) = delete;
  VelloProfile& operator=(const VelloProfile&) = delete;

  QString FilesFolder() const;
  QString ConfigHome() const;
  QProcessEnvironment Environment() const;

 private:
  QString root_;
  QString bus_namespace_;
};

class VelloProcess {
 public:
  // `environment` adds to or replaces the profile's variables (a display).
  VelloProcess(const VelloProfile& profile, const QStringList& arguments,
               const QProcessEnvironment& environment = {});
  ~VelloProcess();

  bool WaitForExit(int timeout_ms);
  bool IsRunning() const;
  int ExitCode() const;
  // SIGKILL: the process gets no chance to tidy up.
  void Kill();
  qint64 Pid() const { return process_->processId(); }
  // What the process wrote so far (each "loaded <address>" line among it).
  QByteArray Output();
  // Until `text` was written `times` times.
  bool WaitForOutput(const QByteArray& text, int timeout_ms, int times = 1);

 private:
  std::unique_ptr<QProcess> process_;
  QByteArray output_;
};
