#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "favorites/FavoriteNode.h"

class XmlDoc;

enum class FavoritesTree { kLocal, kNetwork };

// One favorites tree and the file that holds it: "LocalFav.xml" for the
// local tree, "webfav.cache" for the network one. Nothing is kept between
// calls: every call reads the file as it is then, and every change is made
// under the file's cross-process lock on the content found under it and
// replaces the file atomically. A file that does not load as a favorites
// file (damaged, cut short, too large, no root) is never written over: the
// changes report failure and the bytes stay as they are.
//
// Paths are those of favpaths, under this tree's root name.
class FavoritesStore {
 public:
  static constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;
  static inline const QString kLocalFileName = QStringLiteral("LocalFav.xml");
  static inline const QString kNetworkFileName = QStringLiteral("webfav.cache");

  FavoritesStore(const QString& files_folder, FavoritesTree tree);

  // The tree the favorites bar and menu show: the network tree while
  // "webfav.cache" exists, else the local one.
  static FavoritesTree ShownTree(const QString& files_folder);

  FavoritesTree Tree() const { return tree_; }
  const QString& FilePath() const { return path_; }
  const QString& RootName() const;
  // "\本地收藏夹" or "\网络收藏夹".
  QString RootPath() const;

  // Creates the local file holding only the XML declaration when it is
  // missing; true when the file exists after. The network file is never made.
  bool EnsureLocalStore();

  // An empty address adds a folder named `title`.
  bool AddFavorite(const QString& folder_path, const QString& title, const QString& address);
  // Empty new values leave the title (or name) and the address as they are.
  bool ModifyFavorite(const QString& path, const QString& new_title, const QString& new_address);
  bool DeleteFavorite(const QString& path);
  bool FavoriteExists(const QString& path) const;
  // The addresses of the favorites directly in the folder, in file order:
  // what opening the folder opens.
  QStringList FolderAddresses(const QString& folder_path) const;
  // Into the folder, before the element at `position` among its children as
  // they are before the move; a position out of range appends.
  bool MoveFavorite(const QString& source_path, const QString& folder_path, int position);
  // "新建文件夹", else "新建文件夹 (n)" with the first n not used by a folder.
  QString NewFolderName(const QString& folder_path) const;

  // The whole tree in file order, each node with its path; nothing when the
  // file is missing or does not load.
  std::optional<FavoriteNode> ReadTree() const;

  // Imports. `content`'s children go into a new folder at the root named
  // `base_name`, or "%s(%d)" with the first free number; the name used is
  // returned. A store still without root (only the declaration) gets one.
  std::optional<QString> AddImportFolder(const QString& base_name, const FavoriteNode& content);
  // `content`'s children become the whole tree.
  bool ReplaceTree(const FavoriteNode& content);
  // Fills a store that has no root yet; refuses one that has.
  bool FillNewStore(const FavoriteNode& content);

 private:
  enum class Loaded { kMissing, kDamaged, kBareDeclaration, kTree };
  static constexpr int kUtf8CodePage = 65001;
  static Loaded Parse(XmlDoc& doc, QByteArrayView bytes);
  Loaded Load(XmlDoc* doc) const;
  // `change` gets the file's document under the lock and returns the new
  // text, or nothing to leave the file; true when the file was written.
  bool Update(const std::function<std::optional<QString>(XmlDoc& doc, Loaded loaded)>& change);
  // The same for the usual edits of a loaded tree that keep XmlDoc's text.
  bool Edit(const std::function<bool(XmlDoc& doc)>& change);
  // Leaves the cursor on the element `path` names (the root dir for the
  // root); false when it does not resolve.
  bool Resolve(XmlDoc& doc, const QString& path) const;
  bool ResolveFolder(XmlDoc& doc, const QString& path) const;

  FavoritesTree tree_;
  QString path_;
};
