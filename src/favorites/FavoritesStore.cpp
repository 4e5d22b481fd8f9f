/*
 * Keeps one favorites tree, local or network, in an XML file of the favlayout form, and answers
 * path-based queries and edits on it. Reads go through Load and Parse into an XmlDoc whose cursor
 * ends on the root <dir>. Every change goes through Update, which parses the bytes read under
 * platform::UpdateFileLocked, runs the change and writes back the text it returns. Edit limits
 * this to files that hold a tree. Resolve turns a backslash path into a cursor position by folder
 * names and favorite titles.
 */
#include "favorites/FavoritesStore.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "common/XmlDoc.h"
#include "common/XmlFileCodec.h"
#include "favorites/FavoritePaths.h"
#include "favorites/FavoritesLayout.h"
#include "platform/LockedFileUpdate.h"

namespace {

const QString kNewFolderName = QStringLiteral("新建文件夹");

// Searches onward from the cursor, so with two folders of one name only the first is ever found.
bool FindFolder(XmlDoc& doc, QStringView name) {
  while (doc.FindElement(u"dir")) {
    if (doc.Attribute(u"name") == name) return true;
  }
  return false;
}

// Leaves the cursor on the item with no child position.
bool FindFavorite(XmlDoc& doc, QStringView title) {
  while (doc.FindElement(u"item")) {
    if (doc.FindChild(u"title") && doc.ChildText() == title) {
      XmlDoc::Position item = doc.SavePosition();
      item.child = 0;
      return doc.RestorePosition(item);
    }
  }
  return false;
}

// The text of the item's child `name`, wherever it stands among its children.
QString FieldOf(XmlDoc& doc, const XmlDoc::Position& item, QStringView name) {
  doc.RestorePosition(item);
  return doc.FindChild(name) ? doc.ChildText() : QString();
}

// The children of the folder under the cursor; the cursor ends on it again.
void ReadChildren(XmlDoc& doc, FavoriteNode* folder) {
  if (!doc.EnterElement()) return;
  while (doc.FindElement()) {
    const QString tag = doc.TagName();
    if (tag == u"dir") {
      FavoriteNode child = FavoriteNode::Folder(doc.Attribute(u"name"));
      // Paths build on the parent's: folder Daily under the local root gives "\本地收藏夹\Daily", and
      // favorite News in it gives "\本地收藏夹\Daily\News.url".
      child.path = favpaths::ChildPath(folder->path, child.name, true);
      ReadChildren(doc, &child);
      folder->children.push_back(std::move(child));
    } else if (tag == u"item") {
      const XmlDoc::Position item = doc.SavePosition();
      FavoriteNode child = FavoriteNode::Favorite(FieldOf(doc, item, u"title"), FieldOf(doc, item, u"url"));
      child.icon = FieldOf(doc, item, u"icon");
      child.path = favpaths::ChildPath(folder->path, child.name, false);
      // FieldOf left the cursor among the item's children; going back to the item lets FindElement
      // continue with its next sibling. Tags other than dir and item are passed over.
      doc.RestorePosition(item);
      folder->children.push_back(std::move(child));
    }
  }
  doc.LeaveElement();
}

// The names of the folders directly in the folder under the cursor.
QSet<QString> FolderNames(XmlDoc& doc) {
  QSet<QString> names;
  const XmlDoc::Position folder = doc.SavePosition();
  doc.EnterElement();
  while (doc.FindElement(u"dir")) names.insert(doc.Attribute(u"name"));
  doc.RestorePosition(folder);
  return names;
}

QString FreeName(const QString& base_name, const QSet<QString>& taken) {
  QString name = base_name;
  // No space goes before the number, unlike in NewFolderName: with "X" and "X(1)" taken, the
  // result is "X(2)".
  for (int n = 1; taken.contains(name); ++n) name = QStringLiteral("%1(%2)").arg(base_name).arg(n);
  return name;
}

// A cursor whose parent is 0 stands on a top-level element, the root <dir>.
bool IsRoot(const XmlDoc& doc) { return doc.SavePosition().parent == 0; }

}  // namespace

FavoritesStore::FavoritesStore(const QString& files_folder, FavoritesTree tree)
    : tree_(tree),
      path_(QDir(files_folder)
                .filePath(tree == FavoritesTree::kLocal ? kLocalFileName : kNetworkFileName)) {}

FavoritesTree FavoritesStore::ShownTree(const QString& files_folder) {
  return QFileInfo::exists(QDir(files_folder).filePath(kNetworkFileName)) ? FavoritesTree::kNetwork
                                                                          : FavoritesTree::kLocal;
}

const QString& FavoritesStore::RootName() const {
  return tree_ == FavoritesTree::kLocal ? favpaths::kLocalRootName : favpaths::kNetworkRootName;
}

QString FavoritesStore::RootPath() const { return favpaths::RootPath(RootName()); }

bool FavoritesStore::EnsureLocalStore() {
  if (tree_ != FavoritesTree::kLocal) return QFileInfo::exists(path_);
  if (QFileInfo::exists(path_)) return true;
  // The declaration is given only when the file is still absent once the lock is held. Afterwards
  // only the file's existence decides the result, not the update's outcome.
  platform::UpdateFileLocked(path_, kMaxFileBytes, [](const platform::FileContent& content) {
    platform::FileEdit edit;
    if (!content.exists) edit.bytes = (favlayout::kDeclaration + favlayout::kLineBreak).toUtf8();
    return edit;
  });
  return QFileInfo::exists(path_);
}

// The store's own files are UTF-8; one that declares it (or nothing) but is
// not would lose characters when written back, so it counts as damaged.
FavoritesStore::Loaded FavoritesStore::Parse(XmlDoc& doc, QByteArrayView bytes) {
  {
    const xml_file_codec::Decoded decoded = xml_file_codec::Decode(bytes);
    const QString declared = XmlDoc::DeclaredEncoding(decoded.text);
    // When no encoding or UTF-8 is declared, bytes that are not valid UTF-8 make the file damaged,
    // for example a file saved in the ANSI code page without changing its declaration.
    const bool utf8 = declared.isEmpty() || XmlDoc::CodePageOf(declared) == kUtf8CodePage;
    if (utf8 && !bytes.isValidUtf8()) return Loaded::kDamaged;
    // Text that XmlDoc refuses is either only a declaration, which imports and fills may build on,
    // or damage.
    if (!doc.SetText(decoded.text))
      return favlayout::IsBareDeclaration(decoded.text) ? Loaded::kBareDeclaration : Loaded::kDamaged;
  }
  // The decoded text is gone here, so the first edit does not copy it.
  doc.ResetPosition();
  // The root element must be <dir>; any other root counts as damaged.
  return doc.FindElement() && doc.TagName() == u"dir" ? Loaded::kTree : Loaded::kDamaged;
}

FavoritesStore::Loaded FavoritesStore::Load(XmlDoc* doc) const {
  const QFileInfo info(path_);
  if (!info.exists()) return Loaded::kMissing;
  if (!info.isFile() || info.size() > kMaxFileBytes) return Loaded::kDamaged;
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) return Loaded::kDamaged;
  return Parse(*doc, file.read(kMaxFileBytes + 1));
}

// `change` gets the parsed document and its state, and returns the whole new text or nothing.
// Missing, oversized and damaged files never reach it. The result is true only when `change` gave
// text and the locked update reports written or unchanged.
bool FavoritesStore::Update(const std::function<std::optional<QString>(XmlDoc& doc, Loaded loaded)>& change) {
  bool changed = false;
  const platform::UpdateResult result = platform::UpdateFileLocked(
      path_, kMaxFileBytes, [&](const platform::FileContent& content) {
        platform::FileEdit edit;
        if (!content.exists || content.too_large) return edit;
        XmlDoc doc;
        const Loaded loaded = Parse(doc, content.bytes);
        if (loaded == Loaded::kDamaged) return edit;
        std::optional<QString> text = change(doc, loaded);
        if (!text) return edit;
        changed = true;
        edit.bytes = xml_file_codec::Encode(*text).bytes;
        return edit;
      });
  return changed &&
         (result == platform::UpdateResult::kWritten || result == platform::UpdateResult::kUnchanged);
}

bool FavoritesStore::Edit(const std::function<bool(XmlDoc& doc)>& change) {
  // Only a real tree is edited. A bare declaration is refused, and a change that returns false
  // writes nothing.
  return Update([&change](XmlDoc& doc, Loaded loaded) -> std::optional<QString> {
    if (loaded != Loaded::kTree || !change(doc)) return std::nullopt;
    return doc.Text();
  });
}

// Enters the current element before each step, so only its children are searched. For
// "\本地收藏夹\Daily\News.url" the remainder is "Daily\News.url": folder Daily is found first, then the
// item titled News. A last segment without ".url" names a folder, and an empty remainder names the
// root.
bool FavoritesStore::Resolve(XmlDoc& doc, const QString& path) const {
  const std::optional<QStringView> remainder = favpaths::Remainder(path, RootName());
  if (!remainder) return false;
  QStringView rest = *remainder;
  doc.ResetPosition();
  if (!doc.FindElement(u"dir")) return false;
  while (!rest.isEmpty()) {
    doc.EnterElement();
    const qsizetype slash = rest.indexOf(u'\\');
    if (slash >= 0) {
      if (!FindFolder(doc, rest.left(slash))) return false;
      rest = rest.mid(slash + 1);
    } else if (rest.endsWith(favpaths::kFavoriteSuffix)) {
      return FindFavorite(doc, rest.chopped(favpaths::kFavoriteSuffix.size()));
    } else {
      return FindFolder(doc, rest);
    }
  }
  return true;
}

bool FavoritesStore::ResolveFolder(XmlDoc& doc, const QString& path) const {
  return Resolve(doc, path) && doc.TagName() == u"dir";
}

bool FavoritesStore::AddFavorite(const QString& folder_path, const QString& title, const QString& address) {
  if (title.isEmpty() || !EnsureLocalStore()) return false;
  return Edit([&](XmlDoc& doc) {
    if (!ResolveFolder(doc, folder_path)) return false;
    doc.EnterElement();
    // An empty address adds a folder named `title` instead of a favorite. A favorite gets an icon
    // address derived from its address.
    return address.isEmpty()
               ? favlayout::AddFolderElement(doc, title)
               : favlayout::AddFavoriteElement(doc, title, address, favlayout::IconAddressFor(address));
  });
}

bool FavoritesStore::ModifyFavorite(const QString& path, const QString& new_title, const QString& new_address) {
  return Edit([&](XmlDoc& doc) {
    if (!Resolve(doc, path) || IsRoot(doc)) return false;
    if (doc.TagName() == u"dir")
      return new_title.isEmpty() || doc.Attribute(u"name") == new_title || doc.SetAttribute(u"name", new_title);
    const XmlDoc::Position item = doc.SavePosition();
    // The title is set only when one is given and it differs; an item without a title child goes
    // on to the url.
    if (!new_title.isEmpty() && doc.FindChild(u"title") && doc.ChildText() != new_title &&
        !doc.SetChildText(new_title))
      return false;
    doc.RestorePosition(item);
    // An empty address, or an item without a url child, is left as it is and counts as success.
    return new_address.isEmpty() || !doc.FindChild(u"url") || doc.SetChildText(new_address);
  });
}

bool FavoritesStore::DeleteFavorite(const QString& path) {
  return Edit([&](XmlDoc& doc) { return Resolve(doc, path) && !IsRoot(doc) && doc.RemoveElement(); });
}

bool FavoritesStore::FavoriteExists(const QString& path) const {
  XmlDoc doc;
  return Load(&doc) == Loaded::kTree && Resolve(doc, path);
}

QStringList FavoritesStore::FolderAddresses(const QString& folder_path) const {
  XmlDoc doc;
  QStringList addresses;
  // Lists only favorites directly in the folder, in order. Subfolders are not entered, and items
  // without a url are skipped.
  if (Load(&doc) != Loaded::kTree || !ResolveFolder(doc, folder_path)) return addresses;
  doc.EnterElement();
  while (doc.FindElement(u"item")) {
    if (doc.FindChild(u"url")) addresses.append(doc.ChildText());
  }
  return addresses;
}

// `position` counts the folder's children from 0: position 1 takes two FindElement steps and ends
// on the second child. A negative or too large position moves the source to the end. If the
// element found is the source itself, nothing moves and the call succeeds.
bool FavoritesStore::MoveFavorite(const QString& source_path, const QString& folder_path, int position) {
  return Edit([&](XmlDoc& doc) {
    if (!Resolve(doc, source_path) || IsRoot(doc)) return false;
    const XmlDoc::Position source = doc.SavePosition();
    if (!ResolveFolder(doc, folder_path)) return false;
    const XmlDoc::Position folder = doc.SavePosition();
    doc.EnterElement();
    bool found = position >= 0;
    for (int i = 0; found && i <= position; ++i) found = doc.FindElement();
    if (!found) return doc.MoveElementToEnd(source, folder);
    const XmlDoc::Position before = doc.SavePosition();
    return before.main == source.main || doc.MoveElement(source, before);
  });
}

QString FavoritesStore::NewFolderName(const QString& folder_path) const {
  XmlDoc doc;
  QSet<QString> taken;
  if (Load(&doc) == Loaded::kTree && ResolveFolder(doc, folder_path)) taken = FolderNames(doc);
  QString name = kNewFolderName;
  // Numbers here get a space, as in "新建文件夹 (1)", and only folder names directly in the target
  // count. An unreadable store or folder gives the plain name.
  for (int n = 1; taken.contains(name); ++n) name = QStringLiteral("%1 (%2)").arg(kNewFolderName).arg(n);
  return name;
}

std::optional<FavoriteNode> FavoritesStore::ReadTree() const {
  XmlDoc doc;
  if (Load(&doc) != Loaded::kTree) return std::nullopt;
  FavoriteNode root = FavoriteNode::Folder(RootName());
  root.path = RootPath();
  ReadChildren(doc, &root);
  return root;
}

std::optional<QString> FavoritesStore::AddImportFolder(const QString& base_name, const FavoriteNode& content) {
  QString used;
  const bool written = Update([&](XmlDoc& doc, Loaded loaded) -> std::optional<QString> {
    const FavoriteNode folder = FavoriteNode::Folder(base_name, content.children);
    // A store holding only its declaration is written whole, with the folder as the root's only
    // child, so no free name is needed.
    if (loaded == Loaded::kBareDeclaration) {
      used = base_name;
      return favlayout::FileText(FavoriteNode::Folder({}, {folder}));
    }
    used = FreeName(base_name, FolderNames(doc));
    // The folder is added empty through the document and then given its
    // content as text: one splice instead of one per element.
    doc.EnterElement();
    if (!favlayout::AddFolderElement(doc, used)) return std::nullopt;
    QString text = doc.Text();
    if (content.children.empty()) return text;
    QString empty_folder;
    favlayout::AppendElementText(FavoriteNode::Folder(used), &empty_folder);
    QString full_folder;
    favlayout::AppendElementText(FavoriteNode::Folder(used, content.children), &full_folder);
    // This matches only if AppendElementText writes an empty folder exactly as XmlDoc wrote it;
    // otherwise nothing is written.
    const qsizetype at = text.lastIndexOf(empty_folder);
    if (at < 0) return std::nullopt;
    return text.replace(at, empty_folder.size(), full_folder);
  });
  if (!written) return std::nullopt;
  return used;
}

bool FavoritesStore::ReplaceTree(const FavoriteNode& content) {
  // Any file that Update accepts, whether tree or bare declaration, is replaced; a missing or
  // damaged one is not.
  return Update([&content](XmlDoc&, Loaded) -> std::optional<QString> { return favlayout::FileText(content); });
}

bool FavoritesStore::FillNewStore(const FavoriteNode& content) {
  return Update([&content](XmlDoc&, Loaded loaded) -> std::optional<QString> {
    // Only a store holding nothing but its declaration is filled; one with a tree is left as it
    // is.
    if (loaded != Loaded::kBareDeclaration) return std::nullopt;
    return favlayout::FileText(content);
  });
}
