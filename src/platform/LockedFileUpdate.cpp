/*
 * Read-modify-write of a whole file while holding its cross-process lock. The file is read as it
 * stands, the caller's callback decides the new content, and the file is replaced atomically. An
 * unreadable old file can be renamed aside first. The lock object lives until the function
 * returns, so it covers the read, the edit and the write.
 */
#include "platform/LockedFileUpdate.h"

#include <QFile>
#include <QFileInfo>

#include "common/AtomicFile.h"
#include "common/IniFile.h"
#include "platform/SharedFileLock.h"

namespace platform {

namespace {

std::optional<FileContent> Read(const QString& path, qint64 max_bytes) {
  FileContent content;
  const QFileInfo info(path);
  // A missing file is a normal case: the content is empty and `exists` is false.
  if (!info.exists()) return content;
  content.exists = true;
  // A folder or another non-file, or a file that cannot be opened, fails the whole update.
  if (!info.isFile()) return std::nullopt;
  if (info.size() > max_bytes) {
    content.too_large = true;
    return content;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // Reading one byte past the limit catches a file that grew after the size check: with a limit of
  // 100, a file that is now 150 bytes long yields 101 bytes and counts as too large.
  content.bytes = file.read(max_bytes + 1);
  if (content.bytes.size() > max_bytes) {
    content.bytes.clear();
    content.too_large = true;
  }
  return content;
}

}  // namespace

UpdateResult UpdateFileLocked(const QString& path, qint64 max_bytes,
                              const std::function<FileEdit(const FileContent&)>& edit) {
  const SharedFileLock lock(path);
  if (!lock.IsHeld()) return UpdateResult::kLockNotTaken;
  const std::optional<FileContent> current = Read(path, max_bytes);
  if (!current) return UpdateResult::kFailed;
  const FileEdit change = edit(*current);
  // Writing is skipped when the edit declines, or when it returns exactly the bytes that were
  // read. An empty result for a missing file is still written.
  if (!change.bytes || (current->exists && !current->too_large && *change.bytes == current->bytes))
    return UpdateResult::kUnchanged;
  // A too-large file is always set aside, because its old content was never seen.
  if (current->exists && (change.keep_old_aside || current->too_large) && !KeepFileAside(path))
    return UpdateResult::kFailed;
  return WritePrivateFileAtomically(path, *change.bytes) ? UpdateResult::kWritten
                                                         : UpdateResult::kFailed;
}

bool UpdateIniFileLocked(const QString& path, const std::function<void(IniFile&)>& edit) {
  const SharedFileLock lock(path);
  if (!lock.IsHeld()) return false;
  IniFile ini(path);
  // Both steps run while the lock is held: the load in BeginBatch and the single write in
  // CommitBatch.
  if (!ini.BeginBatch()) return false;
  edit(ini);
  return ini.CommitBatch();
}

}  // namespace platform
