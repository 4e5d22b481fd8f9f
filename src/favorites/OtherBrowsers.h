#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "favorites/FavoriteNode.h"

// The bookmarks of other browsers installed for the user: the places
// database of Firefox profiles and the "Bookmarks" files of the browsers
// built on Chromium. Each is read as a folder named after its browser.
namespace otherbrowsers {

struct Locations {
  QString home;    // the user's home folder
  QString config;  // the user's configuration folder (XDG_CONFIG_HOME)
  static Locations FromEnvironment();
};

// One folder per browser profile that has bookmarks, in a fixed order of
// browsers; a browser with several profiles gives "name (profile)" folders.
std::vector<FavoriteNode> Read(const Locations& locations);

// The bookmarks menu, toolbar, other and mobile bookmarks of a places
// database, as folders of a folder without name. The database is read from
// a copy (with its write-ahead log), since the browser may hold it locked.
// Separators, tags and query addresses ("place:") are left out.
std::optional<FavoriteNode> ReadPlaces(const QString& database_path);

// The roots of a "Bookmarks" file (bar, other, synced) as folders of a
// folder without name; nothing when the file is not such a file.
std::optional<FavoriteNode> ReadChromiumBookmarks(const QString& file_path);

}  // namespace otherbrowsers
