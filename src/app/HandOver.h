#pragma once

#include <QString>
#include <optional>

// How a second start hands its address to a running frame: it writes the
// PendingOpen record (the target frame's id and the address) and then sends
// the hand-over notice on the bus; the frame that the record names opens the
// address and deletes the record. Frames register themselves so that a start
// can find the one to hand over to.
namespace handover {

// Id of this process's frame: one frame per process, so the process id.
qint64 OwnFrameId();

// Marks this process's frame as running and most recently brought forward.
void RegisterFrame();
void UnregisterFrame();
// The frame most recently brought forward among those still running this
// program; nothing when there is none. Records of ended processes are removed.
std::optional<qint64> FindRunningFrame();

void WritePendingOpen(qint64 frame_id, const QString& address);
// The address handed to `frame_id`, taking the record; nothing when the
// record names another frame (it is left for that one) or is missing. An
// empty address asks the frame only to come forward; so does a script
// address, which never runs.
std::optional<QString> TakePendingOpen(qint64 frame_id);

}  // namespace handover
