#pragma once

#include <QString>
#include <future>

#include "favorites/FavoriteNode.h"
#include "favorites/FavoritesExchange.h"
#include "favorites/OtherBrowsers.h"

class FavoritesStore;

// Filling the local favorites the first time and the imports from what the
// user kept elsewhere: a shortcut folder ("IE导入") and other browsers.
namespace firstrunfavorites {

// True while "LocalFav.xml" does not exist in the files folder.
bool IsNeeded(const QString& files_folder);

// The first tree: the shortcut folder's content at the root (nothing when
// `shortcut_folder` is empty), then one folder per other browser.
FavoriteNode FirstTree(const QString& shortcut_folder, const otherbrowsers::Locations& locations);

// Creates the local store and fills it with FirstTree; false when the store
// already had a root or could not be written.
bool Fill(FavoritesStore& store, const QString& shortcut_folder, const otherbrowsers::Locations& locations);
// The same on a worker thread of its own.
std::future<bool> StartFill(const QString& files_folder, const QString& shortcut_folder,
                            const otherbrowsers::Locations& locations);

// The shortcut folder into a new folder "IE导入" (or "IE导入(n)").
favexchange::ImportResult ImportShortcutFolder(FavoritesStore& store, const QString& shortcut_folder);
// One folder of otherbrowsers::Read into a new folder named after it.
favexchange::ImportResult ImportBrowser(FavoritesStore& store, const FavoriteNode& browser);

}  // namespace firstrunfavorites
