#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class IniFile;

namespace platform {

// Read-modify-write of a shared state file, whole, under its SharedFileLock:
// the lock is taken (bounded wait), the file is read as it is now, `edit`
// decides, and the file is replaced atomically, owner-only (0600).

struct FileContent {
  bool exists = false;
  // Larger than the limit given: not read, `bytes` is empty.
  bool too_large = false;
  QByteArray bytes;
};

struct FileEdit {
  // The new content; nothing leaves the file as it is.
  std::optional<QByteArray> bytes;
  // The old content did not parse: it is renamed aside (KeepFileAside) before
  // the new one is written. Implied for a file too large to read.
  bool keep_old_aside = false;
};

enum class UpdateResult { kWritten, kUnchanged, kLockNotTaken, kFailed };

UpdateResult UpdateFileLocked(const QString& path, qint64 max_bytes,
                              const std::function<FileEdit(const FileContent&)>& edit);

// The same for an INI file: `edit` reads and changes an IniFile whose
// content was loaded under the lock, and the file is replaced once at the
// end (IniFile's batch). False when the lock was not taken or the file could
// not be read or written.
bool UpdateIniFileLocked(const QString& path, const std::function<void(IniFile&)>& edit);

}  // namespace platform
