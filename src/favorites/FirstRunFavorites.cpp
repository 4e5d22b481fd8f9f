/*
 * Builds the first local favorites tree from a shortcut folder and the other browsers' bookmarks,
 * then writes it into a store that has no root yet, either directly or on a thread of its own. It
 * also imports either source into an existing store as a new folder through
 * favexchange::ImportTree.
 */
#include "favorites/FirstRunFavorites.h"

#include <QDir>
#include <QFileInfo>

#include "favorites/FavoritesStore.h"
#include "favorites/ShortcutFolder.h"

namespace firstrunfavorites {

bool IsNeeded(const QString& files_folder) {
  // Only the file's existence is checked, so an empty or damaged LocalFav.xml still counts as
  // filled.
  return !QFileInfo::exists(QDir(files_folder).filePath(FavoritesStore::kLocalFileName));
}

FavoriteNode FirstTree(const QString& shortcut_folder, const otherbrowsers::Locations& locations) {
  // The shortcut folder's content becomes the root itself, and the browser folders are appended
  // after it.
  FavoriteNode root = shortcut_folder.isEmpty() ? FavoriteNode::Folder({}) : shortcutfolder::Read(shortcut_folder);
  for (FavoriteNode& browser : otherbrowsers::Read(locations)) root.children.push_back(std::move(browser));
  favexchange::PrepareImport(&root);
  return root;
}

bool Fill(FavoritesStore& store, const QString& shortcut_folder, const otherbrowsers::Locations& locations) {
  // EnsureLocalStore runs first so that FillNewStore finds a file holding only the declaration. A
  // file that already has a root is refused by FillNewStore, and Fill then returns false.
  return store.EnsureLocalStore() && store.FillNewStore(FirstTree(shortcut_folder, locations));
}

std::future<bool> StartFill(const QString& files_folder, const QString& shortcut_folder,
                            const otherbrowsers::Locations& locations) {
  // The arguments are captured by value and the store is built inside the task, so the thread uses
  // none of the caller's objects.
  return std::async(std::launch::async, [files_folder, shortcut_folder, locations] {
    FavoritesStore store(files_folder, FavoritesTree::kLocal);
    return Fill(store, shortcut_folder, locations);
  });
}

favexchange::ImportResult ImportShortcutFolder(FavoritesStore& store, const QString& shortcut_folder) {
  // A missing path, or one that is not a folder, reports kMissingFile without touching the store.
  if (shortcut_folder.isEmpty() || !QFileInfo(shortcut_folder).isDir()) {
    favexchange::ImportResult missing;
    missing.status = favexchange::ImportStatus::kMissingFile;
    return missing;
  }
  return favexchange::ImportTree(shortcutfolder::Read(shortcut_folder), store, false, QStringLiteral("IE导入"));
}

favexchange::ImportResult ImportBrowser(FavoritesStore& store, const FavoriteNode& browser) {
  return favexchange::ImportTree(browser, store, false, browser.name);
}

}  // namespace firstrunfavorites
