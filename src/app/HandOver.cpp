/*
 * Keeps a per-user registry list of running frames and carries an address from a second start to
 * one of them. Each frame stores its process id as a value name under the frames key, with an
 * order number one above the highest there. FindRunningFrame returns the highest-ordered live
 * frame other than this one. WritePendingOpen and TakePendingOpen share the PendingOpen key, which
 * holds the target id and the address until the frame it names takes and deletes it.
 */
#include "app/HandOver.h"

#include "app/RegistryKeys.h"
#include "browsing/ScriptAddress.h"
#include "platform/ProcessInfo.h"
#include "platform/Registry.h"

namespace handover {

namespace {

using platform::ProcessInfo;
using platform::Registry;
using Hive = platform::RegistryHive;

// A process id can be reused after a frame ends, so the process must also run an executable with
// this program's name.
bool RunsThisProgram(qint64 pid) {
  return ProcessInfo::IsProcessRunning(pid) &&
         ProcessInfo::ExecutableName(pid) == ProcessInfo::ExecutableName(ProcessInfo::CurrentProcessId());
}

}  // namespace

qint64 OwnFrameId() { return ProcessInfo::CurrentProcessId(); }

void RegisterFrame() {
  Registry& registry = Registry::Current();
  // Example: with stored orders 3 and 7, this frame writes 8 and becomes the newest. An unreadable
  // value counts as 0.
  quint32 latest = 0;
  for (const QString& name : registry.ValueNames(Hive::kCurrentUser, registry_keys::kFrames))
    latest = qMax(latest, registry.ReadDword(Hive::kCurrentUser, registry_keys::kFrames, name).value_or(0));
  registry.WriteDword(Hive::kCurrentUser, registry_keys::kFrames, QString::number(OwnFrameId()), latest + 1);
}

void UnregisterFrame() {
  Registry::Current().DeleteValue(Hive::kCurrentUser, registry_keys::kFrames, QString::number(OwnFrameId()));
}

std::optional<qint64> FindRunningFrame() {
  Registry& registry = Registry::Current();
  std::optional<qint64> found;
  quint32 found_order = 0;
  for (const QString& name : registry.ValueNames(Hive::kCurrentUser, registry_keys::kFrames)) {
    bool ok = false;
    const qint64 pid = name.toLongLong(&ok);
    // Non-numeric names, ended processes and processes running another program are deleted as they
    // are met, so every search also prunes the list.
    if (!ok || !RunsThisProgram(pid)) {
      registry.DeleteValue(Hive::kCurrentUser, registry_keys::kFrames, name);
      continue;
    }
    // This frame's own record stays but is never the answer.
    if (pid == OwnFrameId()) continue;
    const quint32 order = registry.ReadDword(Hive::kCurrentUser, registry_keys::kFrames, name).value_or(0);
    if (!found || order > found_order) {
      found = pid;
      found_order = order;
    }
  }
  return found;
}

void WritePendingOpen(qint64 frame_id, const QString& address) {
  Registry& registry = Registry::Current();
  registry.WriteString(Hive::kCurrentUser, registry_keys::kPendingOpen, QStringLiteral("hwnd"),
                       QString::number(frame_id));
  registry.WriteString(Hive::kCurrentUser, registry_keys::kPendingOpen, QStringLiteral("url"), address);
}

std::optional<QString> TakePendingOpen(qint64 frame_id) {
  Registry& registry = Registry::Current();
  const QString target =
      registry.ReadString(Hive::kCurrentUser, registry_keys::kPendingOpen, QStringLiteral("hwnd")).value_or(QString());
  bool ok = false;
  // A missing or non-numeric id parses as 0 with ok false and is rejected. A record naming another
  // frame is left untouched.
  if (target.left(4096).toLongLong(&ok) != frame_id || !ok) return std::nullopt;
  const QString address =
      registry.ReadString(Hive::kCurrentUser, registry_keys::kPendingOpen, QStringLiteral("url")).value_or(QString());
  // The whole record is removed before the address is checked, so a refused script address is
  // still consumed.
  registry.DeleteTree(Hive::kCurrentUser, registry_keys::kPendingOpen);
  // Another start may not run script in a page this frame shows.
  if (IsScriptAddress(address)) return QString();
  return address;
}

}  // namespace handover
