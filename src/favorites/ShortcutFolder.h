#pragma once

#include <QString>

#include "favorites/FavoriteNode.h"

namespace platform {
class Registry;
}

// A favorites folder kept as a tree of shortcut files: each subfolder a
// folder, each ".url" or ".lnk" file a favorite titled by its file name.
namespace shortcutfolder {

// The folder the registry names ("Favorites" of the user's shell folders,
// %VARIABLES% expanded); empty when it names none. There is no system
// favorites folder to fall back on here.
QString FolderFromRegistry(const platform::Registry& registry);

// The tree under `folder`: in each folder its subfolders first, then its
// favorites, each group in name order. A ".url" file's address is "URL" of
// its [InternetShortcut] section (UTF-8 or the ANSI code page), its icon
// "IconFile"; without one (and for ".lnk" files) the address is taken from
// the first "http" in the file's first 8192 bytes. Files that give no
// address are left out; linked folders are not followed.
FavoriteNode Read(const QString& folder);

}  // namespace shortcutfolder
