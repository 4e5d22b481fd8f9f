/*
 * An in-memory tree of registry keys with string and 32-bit values, with case-insensitive names.
 * Children are kept in a map by case-folded name, so lookups and enumeration order ignore case.
 * Each node keeps the spelling it was first given. Every path is checked before it is walked. A
 * key with many values also keeps an index from folded name to position, which is rebuilt whenever
 * positions shift.
 */
#include "platform/RegistryTree.h"

#include <optional>
#include <vector>

namespace platform {

namespace {

const QChar kSeparator = u'\\';

// Folded text is the comparison form for the children map and the value index.
QString Folded(QStringView text) { return text.toString().toCaseFolded(); }

// Keys with many values find them through an index; the many keys with a
// few values compare names, which costs no copy.
constexpr qsizetype kIndexedValues = 32;

}  // namespace

struct RegistryTree::Node {
  QString name;
  QList<RegistryValue> values;
  QHash<QString, qsizetype> value_index;  // case-folded name to its place; only when many
  std::map<QString, std::unique_ptr<Node>> children;  // by case-folded name

  // The index is used when present; otherwise a case-insensitive compare runs over the few values.
  std::optional<qsizetype> FindValue(const QString& value_name) const {
    if (!value_index.isEmpty()) {
      const auto at = value_index.constFind(Folded(value_name));
      if (at == value_index.constEnd()) return std::nullopt;
      return *at;
    }
    for (qsizetype i = 0; i < values.size(); ++i) {
      if (values[i].name.compare(value_name, Qt::CaseInsensitive) == 0) return i;
    }
    return std::nullopt;
  }

  // When the 33rd value arrives the whole index is built; after that each new value is added to it
  // directly.
  void AddValue(const RegistryValue& value) {
    values.append(value);
    if (!value_index.isEmpty()) {
      value_index.insert(Folded(value.name), values.size() - 1);
    } else if (values.size() > kIndexedValues) {
      ReindexValues();
    }
  }

  // Removal shifts the positions, so the index is rebuilt from scratch. At 32 values or fewer it
  // is left empty, and lookup falls back to comparison.
  void ReindexValues() {
    value_index.clear();
    if (values.size() <= kIndexedValues) return;
    for (qsizetype i = 0; i < values.size(); ++i) value_index.insert(Folded(values[i].name), i);
  }
};

RegistryTree::RegistryTree() : root_(std::make_unique<Node>()) {}
RegistryTree::~RegistryTree() = default;
RegistryTree::RegistryTree(RegistryTree&&) noexcept = default;
RegistryTree& RegistryTree::operator=(RegistryTree&&) noexcept = default;

// An empty path, a doubled separator or a trailing one yields an empty segment and is refused. So
// are a segment over kMaxNameLength or a path over kMaxDepth levels.
bool RegistryTree::IsValidPath(const QString& key_path) {
  qsizetype depth = 0;
  for (const QStringView segment : QStringView(key_path).split(kSeparator)) {
    if (segment.isEmpty() || segment.size() > kMaxNameLength || ++depth > kMaxDepth) return false;
  }
  return true;
}

const RegistryTree::Node* RegistryTree::Find(const QString& key_path) const {
  if (!IsValidPath(key_path)) return nullptr;
  const Node* node = root_.get();
  for (const QStringView segment : QStringView(key_path).split(kSeparator)) {
    const auto child = node->children.find(Folded(segment));
    if (child == node->children.end()) return nullptr;
    node = child->second.get();
  }
  return node;
}

RegistryTree::Node* RegistryTree::Find(const QString& key_path) {
  // The non-const form shares the const walk; the tree itself is non-const here.
  return const_cast<Node*>(std::as_const(*this).Find(key_path));
}

RegistryTree::Node* RegistryTree::Ensure(const QString& key_path) {
  if (!IsValidPath(key_path)) return nullptr;
  Node* node = root_.get();
  for (const QStringView segment : QStringView(key_path).split(kSeparator)) {
    // The slot is created empty on a first visit; the name is set only then, so later spellings do
    // not change it.
    std::unique_ptr<Node>& child = node->children[Folded(segment)];
    if (!child) {
      child = std::make_unique<Node>();
      child->name = segment.toString();
    }
    node = child.get();
  }
  return node;
}

const RegistryValue* RegistryTree::Value(const QString& key_path, const QString& name) const {
  const Node* key = Find(key_path);
  if (!key) return nullptr;
  const std::optional<qsizetype> at = key->FindValue(name);
  return at ? &key->values[*at] : nullptr;
}

bool RegistryTree::SetValue(const QString& key_path, const RegistryValue& value) {
  Node* key = Ensure(key_path);
  if (!key) return false;
  SetValue(key, value);
  return true;
}

// `key` must be a non-null handle from AddKey or Ensure.
void RegistryTree::SetValue(KeyHandle key, const RegistryValue& value) {
  const std::optional<qsizetype> at = key->FindValue(value.name);
  if (!at) {
    key->AddValue(value);
    return;
  }
  RegistryValue& existing = key->values[*at];
  // Type and content are replaced, but the first spelling stays: writing "version" over "Version"
  // keeps "Version".
  const QString stored_name = existing.name;
  existing = value;
  existing.name = stored_name;
}

bool RegistryTree::RemoveValue(const QString& key_path, const QString& name) {
  Node* key = Find(key_path);
  if (!key) return false;
  const std::optional<qsizetype> at = key->FindValue(name);
  if (!at) return false;
  key->values.removeAt(*at);
  // The values after the removed one moved down by one place.
  key->ReindexValues();
  return true;
}

RegistryTree::KeyHandle RegistryTree::AddKey(const QString& key_path) { return Ensure(key_path); }

QStringList RegistryTree::SubKeys(const QString& key_path) const {
  QStringList names;
  if (const Node* key = Find(key_path)) {
    // Sub-keys come in folded-name order, not in the order they were added.
    for (const auto& [folded, child] : key->children) names.append(child->name);
  }
  return names;
}

QStringList RegistryTree::ValueNames(const QString& key_path) const {
  QStringList names;
  if (const Node* key = Find(key_path)) {
    for (const RegistryValue& value : key->values) names.append(value.name);
  }
  return names;
}

bool RegistryTree::RemoveKey(const QString& key_path) {
  const Node* key = Find(key_path);
  // A key with sub-keys is left alone and gives false.
  return key && key->children.empty() && RemoveTree(key_path);
}

bool RegistryTree::RemoveTree(const QString& key_path) {
  if (!IsValidPath(key_path)) return false;
  // "A\\B" has parent "A" and removes the child "b". A top-level key has no separator: the parent
  // is the root, and sliced(0) is the whole path.
  const qsizetype last = key_path.lastIndexOf(kSeparator);
  Node* parent = last < 0 ? root_.get() : Find(key_path.left(last));
  // Erasing the owning pointer frees the whole subtree.
  return parent && parent->children.erase(Folded(QStringView(key_path).sliced(last + 1))) > 0;
}

void RegistryTree::ForEachKey(const std::function<void(const QString& path, const QList<RegistryValue>& values,
                                                     bool has_sub_keys)>& visit) const {
  // Depth-first without recursion: a deep tree must not exhaust the stack.
  struct Pending {
    const Node* node;
    QString path;
  };
  std::vector<Pending> stack;
  // The children are pushed in reverse, so that popping visits them in map order, each parent
  // before its sub-keys.
  for (auto it = root_->children.rbegin(); it != root_->children.rend(); ++it)
    stack.push_back({it->second.get(), it->second->name});
  while (!stack.empty()) {
    Pending next = std::move(stack.back());
    stack.pop_back();
    visit(next.path, next.node->values, !next.node->children.empty());
    for (auto it = next.node->children.rbegin(); it != next.node->children.rend(); ++it)
      stack.push_back({it->second.get(), next.path + kSeparator + it->second->name});
  }
}

}  // namespace platform
