/*
 * Implements Registry over one text file that holds every hive, keyed by full paths that start
 * with the hive name. Reads hold cache_mutex_, call Refresh(false) and look in the cached tree.
 * Changes go through Edit: it creates the folder, takes the SharedFileLock and then cache_mutex_,
 * reloads with Refresh(true), applies the edit and writes the formatted tree atomically. Content
 * holds the last bytes, their stamp, the parsed tree and whether the file was read whole.
 */
#include "platform/FileRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>

#include "common/AtomicFile.h"
#include "common/FileStamp.h"
#include "platform/PrivateFolder.h"
#include "platform/RegistryFileFormat.h"
#include "platform/SharedFileLock.h"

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
  // SkipEmptyParts drops leading, trailing and doubled backslashes. An empty key yields the hive
  // name alone.
  const QStringList segments = key.split(u'\\', Qt::SkipEmptyParts);
  for (const QString& segment : segments) {
    for (const QChar c : segment) {
      // A code unit below 0x20, such as a newline, makes the key unusable. Callers treat the empty
      // result as failure.
      if (c.unicode() < 0x20) return {};
    }
  }
  return (QStringList{HiveName(hive)} + segments).join(u'\\');
}

// Deleting a hive itself is refused, as on the real registry.
QString DeletableKeyPath(RegistryHive hive, const QString& key) {
  const QString path = KeyPath(hive, key);
  // An empty key, or one made only of backslashes, maps to the hive itself and is refused here.
  return path == HiveName(hive) ? QString() : path;
}

const RegistryValue* Find(const RegistryTree& tree, RegistryHive hive, const QString& key,
                          const QString& name) {
  const QString path = KeyPath(hive, key);
  return path.isEmpty() ? nullptr : tree.Value(path, name);
}

}  // namespace

struct FileRegistry::Content {
  FileStamp stamp;
  // What the tree was parsed from or written as; nothing when the file was
  // missing, unreadable or too large.
  std::optional<QByteArray> bytes;
  RegistryTree tree;
  // False when lines were skipped or the file could not be read: the file is
  // kept aside before a change replaces it.
  bool intact = true;
};

FileRegistry::FileRegistry(const QString& file_path) : file_path_(file_path) {}

FileRegistry::~FileRegistry() = default;

QString FileRegistry::DefaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Vello/registry");
}

template <typename Read>
auto FileRegistry::ReadLocked(Read read) const {
  // Refresh may replace cache_, so the tree is read under the same mutex and the result is
  // returned by value.
  std::lock_guard lock(cache_mutex_);
  Refresh(false);
  return read(cache_->tree);
}

std::optional<QString> FileRegistry::ReadString(Hive hive, const QString& key,
                                                const QString& name) const {
  return ReadLocked([&](const RegistryTree& tree) -> std::optional<QString> {
    const RegistryValue* value = Find(tree, hive, key, name);
    // A value of another type reads as absent.
    if (!value || value->type != RegistryValue::Type::kString) return std::nullopt;
    return value->text;
  });
}

std::optional<quint32> FileRegistry::ReadDword(Hive hive, const QString& key,
                                               const QString& name) const {
  return ReadLocked([&](const RegistryTree& tree) -> std::optional<quint32> {
    const RegistryValue* value = Find(tree, hive, key, name);
    if (!value || value->type != RegistryValue::Type::kDword) return std::nullopt;
    return value->number;
  });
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
  if (path.isEmpty()) return {};
  return ReadLocked([&](const RegistryTree& tree) { return tree.SubKeys(path); });
}

QStringList FileRegistry::ValueNames(Hive hive, const QString& key) const {
  const QString path = KeyPath(hive, key);
  if (path.isEmpty()) return {};
  return ReadLocked([&](const RegistryTree& tree) { return tree.ValueNames(path); });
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

void FileRegistry::Refresh(bool read_anyway) const {
  const FileStamp now = FileStamp::Of(file_path_);
  // The cache is reused only when its stamp equals the file's and is settled; otherwise the file
  // is read again.
  if (cache_ && !read_anyway && cache_->stamp == now && now.IsSettled()) return;
  auto fresh = std::make_unique<Content>();
  QFile file(file_path_);
  // If the file cannot be opened, a missing file counts as intact and gives an empty tree. An
  // existing but unreadable file counts as not intact, so the next change keeps it aside.
  if (!file.open(QIODevice::ReadOnly)) {
    fresh->stamp = FileStamp::Of(file_path_);
    fresh->intact = !fresh->stamp.exists;
    cache_ = std::move(fresh);
    return;
  }
  fresh->stamp = FileStamp::OfOpen(file.handle());
  // Reading one byte past the limit catches a file that grew after the stamp was taken.
  QByteArray bytes =
      fresh->stamp.size <= kMaxFileBytes ? file.read(kMaxFileBytes + 1) : QByteArray();
  if (fresh->stamp.size > kMaxFileBytes || bytes.size() > kMaxFileBytes) {
    qWarning("%s is larger than a registry file can be; it is not read.",
             qUtf8Printable(file_path_));
    fresh->intact = false;
    cache_ = std::move(fresh);
    return;
  }
  // When the bytes are the same as those kept, only the stamp is updated and the parsed tree is
  // reused. A kept cache without bytes never matches here.
  if (cache_ && cache_->bytes == bytes) {
    cache_->stamp = fresh->stamp;
    return;
  }
  fresh->tree = RegistryFileFormat::Parse(bytes, &fresh->intact);
  fresh->bytes = std::move(bytes);
  cache_ = std::move(fresh);
}

bool FileRegistry::Write(Hive hive, const QString& key, const RegistryValue& value) {
  const QString path = KeyPath(hive, key);
  return !path.isEmpty() && Edit([&](RegistryTree& tree) { return tree.SetValue(path, value); });
}

bool FileRegistry::Edit(const std::function<bool(RegistryTree&)>& edit) {
  // The folder must exist before the lock or the file can be made.
  if (!MakeStateFolder(QFileInfo(file_path_).absolutePath())) return false;
  // The file lock is taken before cache_mutex_. Readers in this process therefore wait only for
  // the edit itself, not for another process's lock.
  const SharedFileLock lock(file_path_);
  if (!lock.IsHeld()) return false;
  std::lock_guard cache_lock(cache_mutex_);
  // Read afresh under the lock: what was kept may miss a change another
  // process made since.
  Refresh(true);
  // edit returns false when nothing changed, for example when removing a missing value. Nothing is
  // then written, and the freshly read cache stays valid.
  if (!edit(cache_->tree)) return false;
  QByteArray bytes = RegistryFileFormat::Format(cache_->tree);
  // A file that was not read whole is kept aside first; if that fails, nothing is written.
  const bool kept = cache_->intact || KeepFileAside(file_path_);
  if (!kept || !WritePrivateFileAtomically(file_path_, bytes)) {
    // The tree no longer matches the file.
    cache_.reset();
    return false;
  }
  cache_->bytes = std::move(bytes);
  // The stamp is taken after the write, so the next read finds the file unchanged.
  cache_->stamp = FileStamp::Of(file_path_);
  cache_->intact = true;
  return true;
}

}  // namespace platform
