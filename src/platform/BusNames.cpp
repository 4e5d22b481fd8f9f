/*
 * Derives the shared block's path and the lock-file paths from a namespace, which defaults to "u"
 * followed by the real user id. Each path is the private folder, then "/bus-", then the namespace
 * passed through FileNamePart, then its own suffix.
 */
#include "platform/BusNames.h"

#include <unistd.h>

#include "platform/PrivateFolder.h"

namespace platform {

BusNames BusNames::ForCurrentUser() {
  const QString configured = qEnvironmentVariable("VELLO_BUS_NAMESPACE");
  return ForNamespace(configured.isEmpty() ? QStringLiteral("u%1").arg(::getuid()) : configured);
}

BusNames BusNames::ForNamespace(const QString& name) {
  const QString folder = PrivateFolder();
  if (folder.isEmpty()) return {};
  const QString prefix = folder + QStringLiteral("/bus-") + FileNamePart(name);
  return {
      prefix + QStringLiteral("-block"),
      prefix + QStringLiteral("-writer.lock"),
      prefix + QStringLiteral("-process.lock"),
      prefix + QStringLiteral("-process-gate.lock"),
  };
}

}  // namespace platform
