#include "platform/EngineEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtGlobal>

#include "platform/PrivateFolder.h"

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
  const auto redirect = [&engine](const char* variable, const QString& name) {
    const QString folder = engine.absoluteFilePath(name);
    // The engine does not create them itself (its shader cache would be off).
    MakeStateFolder(folder);
    qputenv(variable, QFile::encodeName(folder));
  };
  redirect("XDG_DATA_HOME", QStringLiteral("data"));
  redirect("XDG_CACHE_HOME", QStringLiteral("system-cache"));
}

}  // namespace platform
