#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

namespace platform {

struct RegistryValue {
  enum class Type { kString, kDword };

  QString name;
  Type type = Type::kString;
  QString text;
  quint32 number = 0;
};

// The keys and values of a registry in memory. Keys are named by whole paths
// with the hive as first segment ("HKEY_CURRENT_USER\\Software\\Vellobr");
// key and value names compare without case and keep the spelling they were
// created with. A key's parents exist as keys of their own, so deleting a key
// never removes its parent. Keys are held as a tree, so memory grows with
// the names, not with depth times length; paths deeper than kMaxDepth or with
// a segment that is empty or longer than kMaxNameLength are refused, as the
// real registry refuses them.
class RegistryTree {
  struct Node;

 public:
  // A key found or made by AddKey, valid until the key is removed.
  using KeyHandle = Node*;

  static constexpr qsizetype kMaxDepth = 512;
  static constexpr qsizetype kMaxNameLength = 255;

  RegistryTree();
  ~RegistryTree();
  RegistryTree(RegistryTree&&) noexcept;
  RegistryTree& operator=(RegistryTree&&) noexcept;

  static bool IsValidPath(const QString& key_path);

  const RegistryValue* Value(const QString& key_path, const QString& name) const;
  // Creates the key and its parents when missing; false for a refused path.
  bool SetValue(const QString& key_path, const RegistryValue& value);
  bool RemoveValue(const QString& key_path, const QString& name);

  // Null for a refused path.
  KeyHandle AddKey(const QString& key_path);
  void SetValue(KeyHandle key, const RegistryValue& value);
  // In the order of their case-folded names.
  QStringList SubKeys(const QString& key_path) const;
  // In the order they were first written.
  QStringList ValueNames(const QString& key_path) const;
  // Refuses a key that has sub-keys.
  bool RemoveKey(const QString& key_path);
  bool RemoveTree(const QString& key_path);

  // Every key, each parent before its sub-keys.
  void ForEachKey(const std::function<void(const QString& path, const QList<RegistryValue>& values,
                                           bool has_sub_keys)>& visit) const;

 private:
  const Node* Find(const QString& key_path) const;
  Node* Find(const QString& key_path);
  Node* Ensure(const QString& key_path);

  std::unique_ptr<Node> root_;
};

}  // namespace platform
