#include "platform/EngineEnvironment.h"

#include <QByteArray>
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
}

}  // namespace platform
