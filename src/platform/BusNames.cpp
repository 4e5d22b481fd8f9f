#include "platform/BusNames.h"

#include <QDir>
#include <unistd.h>

namespace platform {

namespace {

// The folder for lock files: the user's runtime folder, else the temporary one.
QString LockFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

// Keeps names usable both as a shm name and as part of a file name.
QString Sanitized(const QString& name) {
  QString out = name;
  for (QChar& c : out) {
    const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                       (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u'.';
    if (!plain) c = u'_';
  }
  return out;
}

}  // namespace

BusNames BusNames::ForCurrentUser() {
  const QString configured = qEnvironmentVariable("VELLO_BUS_NAMESPACE");
  return ForNamespace(configured.isEmpty() ? QStringLiteral("u%1").arg(::getuid()) : configured);
}

BusNames BusNames::ForNamespace(const QString& name) {
  const QString base = QStringLiteral("vello-bus-") + Sanitized(name);
  const QString prefix = LockFolder() + u'/' + base;
  return {
      (u'/' + base).toUtf8(),
      prefix + QStringLiteral("-writer.lock"),
      prefix + QStringLiteral("-process.lock"),
      prefix + QStringLiteral("-process-gate.lock"),
  };
}

}  // namespace platform
