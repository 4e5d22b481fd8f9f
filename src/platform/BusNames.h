#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Names of the objects that the browser processes of one user share: the
// shared memory block and the lock files. They derive from a namespace, which
// is the user's id unless VELLO_BUS_NAMESPACE names another (tests isolate
// themselves that way).
struct BusNames {
  QByteArray shared_memory;  // for shm_open
  QString writer_lock;
  QString process_mark;
  QString process_mark_gate;

  static BusNames ForCurrentUser();
  static BusNames ForNamespace(const QString& name);
};

}  // namespace platform
