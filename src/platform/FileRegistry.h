#pragma once

#include <functional>

#include "platform/Registry.h"
#include "platform/RegistryTree.h"

namespace platform {

// The registry kept in one file per user (RegistryFileFormat). Every change
// reads the file, edits it and replaces it atomically while holding a lock
// file, so processes that change different keys at once lose nothing; reads
// take no lock, as the file is only ever replaced whole.
class FileRegistry final : public Registry {
 public:
  explicit FileRegistry(const QString& file_path);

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
  RegistryTree Load() const;
  bool Write(Hive hive, const QString& key, const RegistryValue& value);
  // Runs `edit` on the file's current content under the lock and saves the
  // result when `edit` reports a change.
  bool Edit(const std::function<bool(RegistryTree&)>& edit);

  QString file_path_;
};

}  // namespace platform
