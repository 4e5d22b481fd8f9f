#pragma once

#include <QString>

namespace platform {

// The folder of this user's lock files and shared blocks. Nobody else may
// enter it, so no other user can plant a file or a link under a name we are
// about to open, or hold one of our locks. It is "vello" in the user's runtime
// folder (XDG_RUNTIME_DIR, or /run/user/<uid> without the variable) when that
// folder is the user's own and closed to others; otherwise "vello-<uid>" in the temporary folder, or "Vello/run" in
// the user's cache folder when someone else took that name. Settled once per
// process; empty (and logged) when no such folder can be had, and callers then
// skip what needed it.
QString PrivateFolder();

// Creates `path` with mode 0700 when missing, then accepts it only when it is
// a real folder (not a symbolic link) owned by this user that no one else may
// read, write or enter.
bool EnsurePrivateFolder(const QString& path);

// `name` fit to be part of a file name there: letters, digits, "-", "_" and
// "." stay, anything else (a slash among it) becomes "_".
QString FileNamePart(const QString& name);

// A folder for the user's state files (options, lists, the registry file):
// created with its parents when missing, and closed to others (0700) when it
// is the user's own. True when the folder exists.
bool MakeStateFolder(const QString& path);

}  // namespace platform
