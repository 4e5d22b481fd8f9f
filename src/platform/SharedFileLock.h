#pragma once

#include <QString>
#include <chrono>
#include <memory>

namespace platform {

class FileLock;

// The exclusive lock that orders every read-modify-write of one shared state
// file (cfg.ini, the registry file, Recent.ini, History.cache, ...) among all
// processes of the user. Hold it for the whole of one change:
//
//   platform::SharedFileLock lock(path);
//   if (!lock.IsHeld()) return false;  // another process kept it too long; logged
//   ... read the file as it is now (never a copy read before the lock) ...
//   ... a file that did not parse: KeepFileAside(path) before replacing it ...
//   ... edit, then replace the file atomically, owner-only
//       (WritePrivateFileAtomically) ...
//
// or let UpdateFileLocked / UpdateIniFileLocked (LockedFileUpdate.h) do that.
// The lock file lives in the user's private folder (PrivateFolder), named
// after the data file's absolute path, so every path that names the same file
// from the same folder meets the same lock. The wait is bounded; the lock goes
// with the object (which removes its lock file), or with the process however
// it ends. Two objects for one file exclude each other inside one process
// too: never nest them.
class SharedFileLock {
 public:
  static constexpr std::chrono::milliseconds kDefaultWait{10000};

  explicit SharedFileLock(const QString& file_path,
                          std::chrono::milliseconds wait = kDefaultWait);
  ~SharedFileLock();
  SharedFileLock(const SharedFileLock&) = delete;
  SharedFileLock& operator=(const SharedFileLock&) = delete;

  bool IsHeld() const { return held_; }

  // Where the lock of `file_path` lives; empty without a private folder.
  static QString LockPathFor(const QString& file_path);

 private:
  QString lock_path_;
  std::unique_ptr<FileLock> lock_;
  bool held_ = false;
};

}  // namespace platform
