/*
 * Reads the bookmarks of Firefox profiles and of browsers built on Chromium into FavoriteNode
 * trees. For Firefox, ReadPlaces copies places.sqlite to a temporary folder, QueryPlaces loads
 * every bookmark row grouped by parent into a PlacesTree, and FillPlacesFolder rebuilds each known
 * root from it. For Chromium, ReadChromiumBookmarks parses the JSON file and FillChromiumFolder
 * walks its roots. Read finds profile folders with ProfilesWith, and AddProfiles names each
 * non-empty tree after its browser and profile.
 */
#include "favorites/OtherBrowsers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <functional>
#include <optional>

namespace otherbrowsers {

namespace {

// A Bookmarks file larger than this is refused before any of it is read.
constexpr qint64 kMaxBookmarksFileBytes = 64LL * 1024 * 1024;
// Bounds the recursion, even when parent ids form a cycle. A folder met at this depth matches
// neither branch of the fill loops, so it is dropped together with its content.
constexpr int kMaxDepth = 64;

// ---- places databases ------------------------------------------------------

struct PlacesRow {
  // One moz_bookmarks row: its id, its type, its title and the URL joined from moz_places. NULL
  // values are read as empty strings.
  qint64 id = 0;
  int type = 0;
  QString title;
  QString url;
};

// Rows of any type other than these two are skipped while filling.
constexpr int kPlacesBookmark = 1;
constexpr int kPlacesFolder = 2;

struct PlacesRoot {
  const char* guid;
  const char* name;
};
// The roots are looked up by guid in this order, and each becomes a folder with the name given
// here.
const PlacesRoot kPlacesRoots[] = {
    {"menu________", "书签菜单"},
    {"toolbar_____", "书签工具栏"},
    {"unfiled_____", "其他书签"},
    {"mobile______", "移动设备书签"},
};

// The whole table is held in memory, so folders can be rebuilt without further queries. Every
// row's guid goes into roots, not only the roots' guids, and a later row with the same guid
// replaces an earlier one.
struct PlacesTree {
  QHash<qint64, std::vector<PlacesRow>> children;  // by parent, in position order
  QHash<QString, qint64> roots;                     // guid to id
};

void FillPlacesFolder(const PlacesTree& tree, qint64 id, int depth, FavoriteNode* folder) {
  // A folder with no rows under it gets an empty vector from value() and so gains no children.
  for (const PlacesRow& row : tree.children.value(id)) {
    if (row.type == kPlacesFolder && depth < kMaxDepth) {
      FavoriteNode child = FavoriteNode::Folder(row.title);
      FillPlacesFolder(tree, row.id, depth + 1, &child);
      folder->children.push_back(std::move(child));
    } else if (row.type == kPlacesBookmark && !row.url.isEmpty() && !row.url.startsWith(u"place:")) {
      folder->children.push_back(FavoriteNode::Favorite(row.title.isEmpty() ? row.url : row.title, row.url));
    }
  }
}

std::optional<PlacesTree> QueryPlaces(const QString& copy_path) {
  // A fresh connection name on every call keeps this connection from clashing with any other named
  // QSqlDatabase connection.
  const QString connection = QStringLiteral("places-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  std::optional<PlacesTree> tree;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(copy_path);
    if (db.open()) {
      QSqlQuery query(db);
      query.setForwardOnly(true);
      // ORDER BY parent, position fills each parent's vector in position order. The LEFT JOIN
      // keeps folders, which have no place row.
      if (query.exec(QStringLiteral(
              "SELECT b.id, b.type, b.parent, IFNULL(b.title, ''), IFNULL(p.url, ''), IFNULL(b.guid, '') "
              "FROM moz_bookmarks b LEFT JOIN moz_places p ON b.fk = p.id ORDER BY b.parent, b.position"))) {
        // The tree exists only when the query ran. A failed open or query gives nothing, while an
        // empty table gives an empty tree.
        tree.emplace();
        while (query.next()) {
          const PlacesRow row{query.value(0).toLongLong(), query.value(1).toInt(), query.value(3).toString(),
                              query.value(4).toString()};
          tree->children[query.value(2).toLongLong()].push_back(row);
          tree->roots.insert(query.value(5).toString(), row.id);
        }
      }
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(connection);
  return tree;
}

// ---- Bookmarks files -------------------------------------------------------

void FillChromiumFolder(const QJsonArray& children, int depth, FavoriteNode* folder) {
  // Values that are not objects read as empty objects with no type, so they are skipped, as are
  // entries of any type other than folder or url.
  for (const QJsonValue& value : children) {
    const QJsonObject node = value.toObject();
    const QString type = node.value(u"type").toString();
    const QString name = node.value(u"name").toString();
    if (type == u"folder" && depth < kMaxDepth) {
      FavoriteNode child = FavoriteNode::Folder(name);
      FillChromiumFolder(node.value(u"children").toArray(), depth + 1, &child);
      folder->children.push_back(std::move(child));
    } else if (type == u"url") {
      const QString url = node.value(u"url").toString();
      if (!url.isEmpty()) folder->children.push_back(FavoriteNode::Favorite(name.isEmpty() ? url : name, url));
    }
  }
}

// ---- where browsers keep them ----------------------------------------------

struct ChromiumBrowser {
  const char* name;
  const char* folder;  // under the configuration folder
};
// The order of this list sets the order of the Chromium browsers' folders in Read's result, after
// the Firefox ones.
const ChromiumBrowser kChromiumBrowsers[] = {
    {"Google Chrome", "google-chrome"},
    {"Chromium", "chromium"},
    {"Microsoft Edge", "microsoft-edge"},
    {"Brave", "BraveSoftware/Brave-Browser"},
    {"Vivaldi", "vivaldi"},
    {"Opera", "opera"},
};

// Profile folders holding `file` under `folder`: "Default", "Profile n" and
// the folder itself (some browsers keep one profile there).
QStringList ProfilesWith(const QString& folder, const QString& file) {
  QStringList profiles;
  // The base folder itself comes first, then every direct subfolder that holds the file, in name
  // order. A missing folder gives an empty list.
  if (QFileInfo(QDir(folder).filePath(file)).isFile()) profiles.append(folder);
  const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& name : names) {
    const QString profile = QDir(folder).filePath(name);
    if (QFileInfo(QDir(profile).filePath(file)).isFile()) profiles.append(profile);
  }
  return profiles;
}

void AddProfiles(const QString& browser, const QString& base_folder, const QStringList& profiles,
                 const std::function<std::optional<FavoriteNode>(const QString& profile)>& read,
                 std::vector<FavoriteNode>* out) {
  for (const QString& profile : profiles) {
    std::optional<FavoriteNode> tree = read(profile);
    // Profiles that fail to read, or for which FavoriteCount gives 0, are skipped.
    if (!tree || tree->FavoriteCount() == 0) continue;
    const QString profile_name = QDir(base_folder).relativeFilePath(profile);
    // With profiles "Default" and "Profile 1", Chromium gives "Chromium (Default)" and "Chromium
    // (Profile 1)". With a single profile found, or for the base folder itself (relative path
    // "."), the name is just "Chromium".
    tree->name = profiles.size() == 1 || profile_name == u"." ? browser
                                                               : QStringLiteral("%1 (%2)").arg(browser, profile_name);
    tree->is_folder = true;
    out->push_back(std::move(*tree));
  }
}

}  // namespace

Locations Locations::FromEnvironment() {
  return {QDir::homePath(), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)};
}

std::optional<FavoriteNode> ReadPlaces(const QString& database_path) {
  if (!QFileInfo(database_path).isFile()) return std::nullopt;
  // The temporary folder and the copies in it are removed when copy_folder goes out of scope at
  // return, after QueryPlaces has closed its connection.
  const QTemporaryDir copy_folder;
  if (!copy_folder.isValid()) return std::nullopt;
  const QString copy = copy_folder.filePath(QStringLiteral("places.sqlite"));
  if (!QFile::copy(database_path, copy)) return std::nullopt;
  // The write-ahead log is copied next to the copy so that SQLite can read changes not yet written
  // back. Its result is ignored, so a database without a log is read from the main file alone.
  QFile::copy(database_path + QStringLiteral("-wal"), copy + QStringLiteral("-wal"));
  const std::optional<PlacesTree> tree = QueryPlaces(copy);
  if (!tree) return std::nullopt;
  FavoriteNode result = FavoriteNode::Folder({});
  for (const PlacesRoot& root : kPlacesRoots) {
    // A root absent from the database is skipped, and a root with no kept entries is dropped as
    // well.
    const auto id = tree->roots.constFind(QString::fromLatin1(root.guid));
    if (id == tree->roots.cend()) continue;
    FavoriteNode folder = FavoriteNode::Folder(QString::fromUtf8(root.name));
    FillPlacesFolder(*tree, *id, 0, &folder);
    if (!folder.children.empty()) result.children.push_back(std::move(folder));
  }
  return result;
}

std::optional<FavoriteNode> ReadChromiumBookmarks(const QString& file_path) {
  QFile file(file_path);
  // Files over the size limit, and files that cannot be opened (a missing file included), give
  // nothing.
  if (file.size() > kMaxBookmarksFileBytes || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
  // Malformed JSON gives a null document whose object is empty, so it has no "roots" and the
  // function returns nothing.
  const QJsonObject roots = document.object().value(u"roots").toObject();
  if (roots.isEmpty()) return std::nullopt;
  static const struct {
    const char* key;
    const char* name;
  } kRoots[] = {{"bookmark_bar", "书签栏"}, {"other", "其他书签"}, {"synced", "移动设备书签"}};
  FavoriteNode result = FavoriteNode::Folder({});
  for (const auto& root : kRoots) {
    const QJsonObject node = roots.value(QLatin1String(root.key)).toObject();
    FavoriteNode folder = FavoriteNode::Folder(QString::fromUtf8(root.name));
    FillChromiumFolder(node.value(u"children").toArray(), 0, &folder);
    if (!folder.children.empty()) result.children.push_back(std::move(folder));
  }
  return result;
}

std::vector<FavoriteNode> Read(const Locations& locations) {
  std::vector<FavoriteNode> browsers;
  // Three Firefox install layouts are searched. Each gives its own folders, with profile names
  // relative to that layout's base folder.
  const QString firefox_folders[] = {
      QDir(locations.home).filePath(QStringLiteral(".mozilla/firefox")),
      QDir(locations.home).filePath(QStringLiteral("snap/firefox/common/.mozilla/firefox")),
      QDir(locations.home).filePath(QStringLiteral(".var/app/org.mozilla.firefox/.mozilla/firefox")),
  };
  for (const QString& folder : firefox_folders) {
    AddProfiles(QStringLiteral("Firefox"), folder, ProfilesWith(folder, QStringLiteral("places.sqlite")),
                [](const QString& profile) { return ReadPlaces(QDir(profile).filePath(QStringLiteral("places.sqlite"))); },
                &browsers);
  }
  for (const ChromiumBrowser& browser : kChromiumBrowsers) {
    const QString folder = QDir(locations.config).filePath(QString::fromUtf8(browser.folder));
    AddProfiles(QString::fromUtf8(browser.name), folder, ProfilesWith(folder, QStringLiteral("Bookmarks")),
                [](const QString& profile) { return ReadChromiumBookmarks(QDir(profile).filePath(QStringLiteral("Bookmarks"))); },
                &browsers);
  }
  return browsers;
}

}  // namespace otherbrowsers
