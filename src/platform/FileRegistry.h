#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "platform/Registry.h"
#include "platform/RegistryTree.h"

namespace platform {

// The registry kept in one file per user (RegistryFileFormat), owner-only in
// a folder closed to others. Every change takes the file's SharedFileLock,
// reads the file afresh, edits it and replaces it atomically, so processes
// that change different keys at once lose nothing. Reads take no lock, as the
// file is only ever replaced whole; they parse it once and keep the result
// until the file changes (FileStamp); a change reads the file under the
// lock but parses it only when it differs from what this object last read or
// wrote. A file larger than kMaxFileBytes is not read (and logged), and a
// file with lines that did not parse is read for what it holds; either is
// kept aside (KeepFileAside) before a change replaces it.
class FileRegistry final : public Registry {
 public:
  static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

  explicit FileRegistry(const QString& file_path);
  ~FileRegistry() override;

  // The user's configuration folder + "/Vello/registry".
  static QString DefaultPath();

  std::optional<QString> ReadString(Hive hive, const QString& key,
                                    const QString& name) const override;
  std::optional<quint32> ReadDword(Hive hive, const QString& key,
                                   const QString& name) const override;
  bool WriteString(Hive hive, const QString& key, const QString& name,
                   const QString& value) override;
  bool WriteDword(Hive hive, const QString& key, const QString& name, quint32 value) override;
  QStringList SubKeys(Hive hive, const QString& key) const override;
  QStringList ValueNames(Hive hive, const QString& key) const override;
  bool DeleteValue(Hive hive, const QString& key, const QString& name) override;
  bool DeleteKey(Hive hive, const QString& key) override;
  bool DeleteTree(Hive hive, const QString& key) override;

 private:
  struct Content;

  // Brings the kept content up to the file (with cache_mutex_ held): used as
  // it is while the file's stamp is unchanged and settled; otherwise the
  // file is read, and parsed only when its bytes differ from those kept.
  // `read_anyway` reads even under an unchanged stamp (under the lock).
  void Refresh(bool read_anyway) const;
  template <typename Read>
  auto ReadLocked(Read read) const;
  bool Write(Hive hive, const QString& key, const RegistryValue& value);
  // Runs `edit` on the file's current content under the lock and saves the
  // result when `edit` reports a change.
  bool Edit(const std::function<bool(RegistryTree&)>& edit);

  QString file_path_;
  mutable std::mutex cache_mutex_;
  mutable std::unique_ptr<Content> cache_;
};

}  // namespace platform
