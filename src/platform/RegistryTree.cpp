#include "platform/RegistryTree.h"

#include <algorithm>

namespace platform {

namespace {

const QChar kSeparator = u'\\';

QString Folded(const QString& text) { return text.toCaseFolded(); }

bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

template <typename Values>
auto FindValue(Values& values, const QString& name) {
  return std::find_if(values.begin(), values.end(),
                      [&](const RegistryValue& value) { return SameName(value.name, name); });
}

}  // namespace

const RegistryValue* RegistryTree::Value(const QString& key_path, const QString& name) const {
  const auto key = keys_.find(Folded(key_path));
  if (key == keys_.end()) return nullptr;
  const auto value = FindValue(key->second.values, name);
  return value == key->second.values.end() ? nullptr : &*value;
}

void RegistryTree::SetValue(const QString& key_path, const RegistryValue& value) {
  QList<RegistryValue>& values = EnsureKey(key_path).values;
  const auto existing = FindValue(values, value.name);
  if (existing == values.end()) {
    values.append(value);
    return;
  }
  const QString stored_name = existing->name;
  *existing = value;
  existing->name = stored_name;
}

bool RegistryTree::RemoveValue(const QString& key_path, const QString& name) {
  const auto key = keys_.find(Folded(key_path));
  if (key == keys_.end()) return false;
  QList<RegistryValue>& values = key->second.values;
  const auto value = FindValue(values, name);
  if (value == values.end()) return false;
  values.erase(value);
  return true;
}

void RegistryTree::AddKey(const QString& key_path) { EnsureKey(key_path); }

QStringList RegistryTree::SubKeys(const QString& key_path) const {
  const QString prefix = Folded(key_path) + kSeparator;
  QStringList names;
  for (auto it = keys_.lower_bound(prefix); it != keys_.end() && it->first.startsWith(prefix);
       ++it) {
    if (it->first.indexOf(kSeparator, prefix.size()) < 0) {
      names.append(it->second.path.mid(it->second.path.lastIndexOf(kSeparator) + 1));
    }
  }
  return names;
}

QStringList RegistryTree::ValueNames(const QString& key_path) const {
  QStringList names;
  const auto key = keys_.find(Folded(key_path));
  if (key == keys_.end()) return names;
  for (const RegistryValue& value : key->second.values) names.append(value.name);
  return names;
}

bool RegistryTree::RemoveKey(const QString& key_path) {
  const QString folded = Folded(key_path);
  if (HasSubKeys(folded)) return false;
  return keys_.erase(folded) > 0;
}

bool RegistryTree::RemoveTree(const QString& key_path) {
  const QString folded = Folded(key_path);
  const QString prefix = folded + kSeparator;
  bool removed = keys_.erase(folded) > 0;
  for (auto it = keys_.lower_bound(prefix); it != keys_.end() && it->first.startsWith(prefix);) {
    it = keys_.erase(it);
    removed = true;
  }
  return removed;
}

RegistryKey& RegistryTree::EnsureKey(const QString& key_path) {
  RegistryKey* key = nullptr;
  for (const QString& segment : key_path.split(kSeparator)) {
    const QString path = key ? key->path + kSeparator + segment : segment;
    auto [it, added] = keys_.try_emplace(Folded(path));
    if (added) it->second.path = path;
    key = &it->second;
  }
  return *key;
}

bool RegistryTree::HasSubKeys(const QString& folded_path) const {
  const QString prefix = folded_path + kSeparator;
  const auto next = keys_.lower_bound(prefix);
  return next != keys_.end() && next->first.startsWith(prefix);
}

}  // namespace platform
