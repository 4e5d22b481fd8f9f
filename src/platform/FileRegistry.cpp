#include "platform/FileRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/AtomicFile.h"
#include "platform/SharedFileLock.h"
#include "platform/RegistryFileFormat.h"

namespace platform {

namespace {

QString HiveName(RegistryHive hive) {
  switch (hive) {
    case RegistryHive::kCurrentUser: return QStringLiteral("HKEY_CURRENT_USER");
    case RegistryHive::kLocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RegistryHive::kClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
  }
  return {};
}

// The key's whole path with the hive first, or empty when a key name holds a
// control character (the file keeps one key per line).
QString KeyPath(RegistryHive hive, const QString& key) {
  const QStringList segments = key.split(u'\\', Qt::SkipEmptyParts);
  for (const QString& segment : segments) {
    for (const QChar c : segment) {
      if (c.unicode() < 0x20) return {};
    }
  }
  return (QStringList{HiveName(hive)} + segments).join(u'\\');
}

// Deleting a hive itself is refused, as on the real registry.
QString DeletableKeyPath(RegistryHive hive, const QString& key) {
  const QString path = KeyPath(hive, key);
  return path == HiveName(hive) ? QString() : path;
}

const RegistryValue* Find(const RegistryTree& tree, RegistryHive hive, const QString& key,
                          const QString& name) {
  const QString path = KeyPath(hive, key);
  return path.isEmpty() ? nullptr : tree.Value(path, name);
}

}  // namespace

FileRegistry::FileRegistry(const QString& file_path)
    : file_path_(file_path) {}

QString FileRegistry::DefaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Vello/registry");
}

std::optional<QString> FileRegistry::ReadString(Hive hive, const QString& key,
                                                const QString& name) const {
  const RegistryTree tree = Load();
  const RegistryValue* value = Find(tree, hive, key, name);
  if (!value || value->type != RegistryValue::Type::kString) return std::nullopt;
  return value->text;
}

std::optional<quint32> FileRegistry::ReadDword(Hive hive, const QString& key,
                                               const QString& name) const {
  const RegistryTree tree = Load();
  const RegistryValue* value = Find(tree, hive, key, name);
  if (!value || value->type != RegistryValue::Type::kDword) return std::nullopt;
  return value->number;
}

bool FileRegistry::WriteString(Hive hive, const QString& key, const QString& name,
                               const QString& value) {
  return Write(hive, key, {name, RegistryValue::Type::kString, value, 0});
}

bool FileRegistry::WriteDword(Hive hive, const QString& key, const QString& name,
                              quint32 value) {
  return Write(hive, key, {name, RegistryValue::Type::kDword, {}, value});
}

QStringList FileRegistry::SubKeys(Hive hive, const QString& key) const {
  const QString path = KeyPath(hive, key);
  return path.isEmpty() ? QStringList() : Load().SubKeys(path);
}

QStringList FileRegistry::ValueNames(Hive hive, const QString& key) const {
  const QString path = KeyPath(hive, key);
  return path.isEmpty() ? QStringList() : Load().ValueNames(path);
}

bool FileRegistry::DeleteValue(Hive hive, const QString& key, const QString& name) {
  const QString path = KeyPath(hive, key);
  return !path.isEmpty() &&
         Edit([&](RegistryTree& tree) { return tree.RemoveValue(path, name); });
}

bool FileRegistry::DeleteKey(Hive hive, const QString& key) {
  const QString path = DeletableKeyPath(hive, key);
  return !path.isEmpty() && Edit([&](RegistryTree& tree) { return tree.RemoveKey(path); });
}

bool FileRegistry::DeleteTree(Hive hive, const QString& key) {
  const QString path = DeletableKeyPath(hive, key);
  return !path.isEmpty() && Edit([&](RegistryTree& tree) { return tree.RemoveTree(path); });
}

RegistryTree FileRegistry::Load() const {
  QFile file(file_path_);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return RegistryFileFormat::Parse(file.readAll());
}

bool FileRegistry::Write(Hive hive, const QString& key, const RegistryValue& value) {
  const QString path = KeyPath(hive, key);
  return !path.isEmpty() && Edit([&](RegistryTree& tree) {
    tree.SetValue(path, value);
    return true;
  });
}

bool FileRegistry::Edit(const std::function<bool(RegistryTree&)>& edit) {
  if (!QDir().mkpath(QFileInfo(file_path_).absolutePath())) return false;
  const SharedFileLock lock(file_path_);
  if (!lock.IsHeld()) return false;
  RegistryTree tree = Load();
  if (!edit(tree)) return false;
  return WritePrivateFileAtomically(file_path_, RegistryFileFormat::Format(tree));
}

}  // namespace platform
