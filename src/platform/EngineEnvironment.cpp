#include "platform/EngineEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace platform {

bool RunningAsRoot() {
#ifdef Q_OS_UNIX
  return geteuid() == 0;
#else
  return false;
#endif
}

void PrepareEngineEnvironment() {
  if (RunningAsRoot()) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // A profile writes its first settings to the user's data folder before it
  // is told its own storage folder; with a state folder of its own, the
  // program's data and cache folders lie inside that folder instead.
  const QString state = qEnvironmentVariable("VELLO_HOME");
  if (state.isEmpty()) return;
  const QDir engine(QDir(state).absoluteFilePath(QStringLiteral("engine")));
  qputenv("XDG_DATA_HOME", QFile::encodeName(engine.absoluteFilePath(QStringLiteral("data"))));
  qputenv("XDG_CACHE_HOME", QFile::encodeName(engine.absoluteFilePath(QStringLiteral("system-cache"))));
}

}  // namespace platform
