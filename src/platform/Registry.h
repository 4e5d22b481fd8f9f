#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

enum class RegistryHive { kCurrentUser, kLocalMachine, kClassesRoot };

// The system registry as the program uses it: hives, keys named by paths with
// backslashes ("Software\\Vellobr\\Temp"), string and 32-bit values. Key and
// value names compare without case; enumeration gives names as first written.
// Every call stands alone, so several processes may use it at once.
class Registry {
 public:
  using Hive = RegistryHive;

  virtual ~Registry() = default;

  // The registry of this platform, for the whole process.
  static Registry& Current();

  // Empty when the value is missing or of the other type.
  virtual std::optional<QString> ReadString(Hive hive, const QString& key,
                                            const QString& name) const = 0;
  virtual std::optional<quint32> ReadDword(Hive hive, const QString& key,
                                           const QString& name) const = 0;
  // Creates the key and its parents when missing; replaces a value of either type.
  virtual bool WriteString(Hive hive, const QString& key, const QString& name,
                           const QString& value) = 0;
  virtual bool WriteDword(Hive hive, const QString& key, const QString& name, quint32 value) = 0;

  virtual QStringList SubKeys(Hive hive, const QString& key) const = 0;
  virtual QStringList ValueNames(Hive hive, const QString& key) const = 0;

  // Each returns false when there was nothing to delete or it could not be done.
  virtual bool DeleteValue(Hive hive, const QString& key, const QString& name) = 0;
  // Only a key without sub-keys, as on the real registry.
  virtual bool DeleteKey(Hive hive, const QString& key) = 0;
  // The key with all its sub-keys and values.
  virtual bool DeleteTree(Hive hive, const QString& key) = 0;
};

}  // namespace platform
