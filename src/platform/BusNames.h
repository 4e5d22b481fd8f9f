#pragma once

#include <QString>

namespace platform {

// Paths of the objects that the browser processes of one user share: the
// shared block and the lock files, all in the user's private folder
// (PrivateFolder). They derive from a namespace, which is the user's id
// unless VELLO_BUS_NAMESPACE names another (tests isolate themselves that
// way). Without a private folder every path is empty and the bus stays off.
struct BusNames {
  QString shared_memory;
  QString writer_lock;
  QString process_mark;
  QString process_mark_gate;

  static BusNames ForCurrentUser();
  static BusNames ForNamespace(const QString& name);
};

}  // namespace platform
