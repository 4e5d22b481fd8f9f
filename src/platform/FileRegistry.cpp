#include "platform/FileRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>

#include "common/AtomicFile.h"
#include "common/FileStamp.h"
#include "platform/PrivateFolder.h"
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

struct FileRegistry::Loaded {
  FileStamp stamp;
  RegistryTree tree;
  // False when lines were skipped or the file was too large to read: the
  // file is kept aside before a change replaces it.
  bool intact = true;
};

FileRegistry::FileRegistry(const QString& file_path) : file_path_(file_path) {}

FileRegistry::~FileRegistry() = default;

QString FileRegistry::DefaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Vello/registry");
}

std::optional<QString> FileRegistry::ReadString(Hive hive, const QString& key,
                                                const QString& name) const {
  const std::shared_ptr<const Loaded> loaded = Current();
  const RegistryValue* value = Find(loaded->tree, hive, key, name);
  if (!value || value->type != RegistryValue::Type::kString) return std::nullopt;
  return value->text;
}

std::optional<quint32> FileRegistry::ReadDword(Hive hive, const QString& key,
                                               const QString& name) const {
  const std::shared_ptr<const Loaded> loaded = Current();
  const RegistryValue* value = Find(loaded->tree, hive, key, name);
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
  return path.isEmpty() ? QStringList() : Current()->tree.SubKeys(path);
}

QStringList FileRegistry::ValueNames(Hive hive, const QString& key) const {
  const QString path = KeyPath(hive, key);
  return path.isEmpty() ? QStringList() : Current()->tree.ValueNames(path);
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

FileRegistry::Loaded FileRegistry::Load(const QString& path) {
  Loaded loaded;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    loaded.stamp = FileStamp::Of(path);
    loaded.intact = !loaded.stamp.exists;
    return loaded;
  }
  loaded.stamp = FileStamp::OfOpen(file.handle());
  const QByteArray bytes =
      loaded.stamp.size <= kMaxFileBytes ? file.read(kMaxFileBytes + 1) : QByteArray();
  if (loaded.stamp.size > kMaxFileBytes || bytes.size() > kMaxFileBytes) {
    qWarning("%s is larger than a registry file can be; it is not read.", qUtf8Printable(path));
    loaded.intact = false;
    return loaded;
  }
  loaded.tree = RegistryFileFormat::Parse(bytes, &loaded.intact);
  return loaded;
}

std::shared_ptr<const FileRegistry::Loaded> FileRegistry::Current() const {
  const FileStamp now = FileStamp::Of(file_path_);
  std::lock_guard lock(cache_mutex_);
  if (!cache_ || cache_->stamp != now || !cache_->stamp.IsSettled())
    cache_ = std::make_shared<const Loaded>(Load(file_path_));
  return cache_;
}

bool FileRegistry::Write(Hive hive, const QString& key, const RegistryValue& value) {
  const QString path = KeyPath(hive, key);
  return !path.isEmpty() && Edit([&](RegistryTree& tree) { return tree.SetValue(path, value); });
}

bool FileRegistry::Edit(const std::function<bool(RegistryTree&)>& edit) {
  if (!MakeStateFolder(QFileInfo(file_path_).absolutePath())) return false;
  const SharedFileLock lock(file_path_);
  if (!lock.IsHeld()) return false;
  // Read afresh under the lock: a copy kept from before may miss a change
  // another process made since.
  Loaded loaded = Load(file_path_);
  if (!edit(loaded.tree)) return false;
  if (!loaded.intact && !KeepFileAside(file_path_)) return false;
  {
    std::lock_guard cache_lock(cache_mutex_);
    cache_.reset();
  }
  return WritePrivateFileAtomically(file_path_, RegistryFileFormat::Format(loaded.tree));
}

}  // namespace platform
