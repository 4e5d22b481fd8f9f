#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <map>

namespace platform {

struct RegistryValue {
  enum class Type { kString, kDword };

  QString name;
  Type type = Type::kString;
  QString text;
  quint32 number = 0;
};

struct RegistryKey {
  QString path;  // hive first: "HKEY_CURRENT_USER\\Software\\Vellobr"
  QList<RegistryValue> values;
};

// The keys and values of a registry in memory. Keys are whole paths with the
// hive as first segment; key and value names compare without case and keep
// the spelling they were created with. A key's parents exist as keys of their
// own, so deleting a key never removes its parent.
class RegistryTree {
 public:
  const RegistryValue* Value(const QString& key_path, const QString& name) const;
  // Creates the key and its parents when missing.
  void SetValue(const QString& key_path, const RegistryValue& value);
  bool RemoveValue(const QString& key_path, const QString& name);

  void AddKey(const QString& key_path);
  QStringList SubKeys(const QString& key_path) const;
  QStringList ValueNames(const QString& key_path) const;
  // Refuses a key that has sub-keys.
  bool RemoveKey(const QString& key_path);
  bool RemoveTree(const QString& key_path);

  // Ordered so that every parent comes before its sub-keys.
  const std::map<QString, RegistryKey>& Keys() const { return keys_; }

 private:
  RegistryKey& EnsureKey(const QString& key_path);
  bool HasSubKeys(const QString& folded_path) const;

  std::map<QString, RegistryKey> keys_;  // by case-folded path
};

}  // namespace platform
