#include "platform/BusNames.h"

#include <unistd.h>

#include "platform/PrivateFolder.h"

namespace platform {

namespace {

// Keeps a namespace within one file name.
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
  const QString folder = PrivateFolder();
  if (folder.isEmpty()) return {};
  const QString prefix = folder + QStringLiteral("/bus-") + Sanitized(name);
  return {
      prefix + QStringLiteral("-block"),
      prefix + QStringLiteral("-writer.lock"),
      prefix + QStringLiteral("-process.lock"),
      prefix + QStringLiteral("-process-gate.lock"),
  };
}

}  // namespace platform
