/*
 * Tests the readers that turn outside sources into FavoriteNode trees: a folder of shortcut files,
 * a registry value naming that folder, a places SQLite database and a bookmarks JSON file. It also
 * tests the first-run code that fills the local store from those sources. Helpers build each
 * source inside a temporary directory, and expected results are one-line outlines from
 * favtest::Outline. The FirstRunTest fixture lays out home and config trees that
 * otherbrowsers::Locations points at, so source discovery only finds these files.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include "FavoritesTestUtil.h"
#include "TempDir.h"
#include "common/CodePage.h"
#include "favorites/FavoritesStore.h"
#include "favorites/FirstRunFavorites.h"
#include "favorites/OtherBrowsers.h"
#include "favorites/ShortcutFolder.h"
#include "platform/FileRegistry.h"

namespace {

// Creates parent directories first; the file is closed when QFile leaves scope. ASSERT_TRUE in a
// void helper returns only from this helper, not from the calling test.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Subfolders and shortcuts of both encodings and kinds, and files that are
// no favorites.
void MakeShortcutFolder(const QString& folder) {
  // Covers a UTF-8 shortcut with an icon, an upper-case .URL whose address is in GBK after another
  // section, a .lnk file, a file with no section, a shortcut with no URL, a non-shortcut file, a
  // subfolder and an empty subfolder.
  WriteFile(folder + QStringLiteral("/甲.url"),
            QStringLiteral("[InternetShortcut]\r\nURL=http://utf8.example/中文\r\nIconFile=C:\\icon.ico\r\n").toUtf8());
  WriteFile(folder + QStringLiteral("/B.URL"),
            "[DEFAULT]\r\nBASEURL=x\r\n[InternetShortcut]\r\nURL=http://gbk.example/" +
                codepage::FromUnicode(QStringLiteral("中文"), codepage::kGbk) + "\r\n");
  WriteFile(folder + QStringLiteral("/C.lnk"), QByteArray("L\0\0\0\x01\x14\x02\0http://lnk.example/path\0\0rest", 38));
  WriteFile(folder + QStringLiteral("/Raw.url"), "garbage without section http://raw.example/x\"tail");
  WriteFile(folder + QStringLiteral("/Nothing.url"), "[InternetShortcut]\r\n");
  WriteFile(folder + QStringLiteral("/notes.txt"), "http://not.a.favorite/");
  WriteFile(folder + QStringLiteral("/z子/inner.url"), "[InternetShortcut]\nURL=http://inner.example/\n");
  QDir().mkpath(folder + QStringLiteral("/a empty"));
}

TEST(ShortcutFolderTest, ReadsSubfoldersFirstThenShortcuts) {
  TempDir dir;
  MakeShortcutFolder(dir.Path(QStringLiteral("Favorites")));
  // Subfolders come first, then shortcuts, each group in name order. Titles lose their extension,
  // and Nothing.url and notes.txt give no entry. Raw's address is taken from plain text and ends
  // at the double quote.
  EXPECT_EQ(favtest::Outline(shortcutfolder::Read(dir.Path(QStringLiteral("Favorites")))),
            QStringLiteral("a empty(),z子(inner=http://inner.example/),B=http://gbk.example/中文,C=http://lnk.example/path,"
                           "Raw=http://raw.example/x,甲=http://utf8.example/中文"));
  // The last shortcut in that order is 甲.url, whose IconFile value becomes the icon.
  EXPECT_EQ(shortcutfolder::Read(dir.Path(QStringLiteral("Favorites"))).children.back().icon, QStringLiteral("C:\\icon.ico"));
  // A missing folder yields an empty tree rather than a failure.
  EXPECT_TRUE(shortcutfolder::Read(dir.Path(QStringLiteral("missing"))).children.empty());
}

TEST(ShortcutFolderTest, TheFolderComesFromTheRegistry) {
  TempDir dir;
  // The registry object is given a directory under the temporary one, so its values stay inside
  // the test's directory.
  platform::FileRegistry registry(dir.Path(QStringLiteral("registry")));
  // With no value written yet, the folder is an empty string.
  EXPECT_EQ(shortcutfolder::FolderFromRegistry(registry), QString());
  const QString key = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders");
  qputenv("VELLO_TEST_FAVORITES", dir.Path().toUtf8());
  ASSERT_TRUE(registry.WriteString(platform::RegistryHive::kCurrentUser, key, QStringLiteral("Favorites"),
                                   QStringLiteral("%VELLO_TEST_FAVORITES%/Fav %UNSET_VELLO_NAME%")));
  // A set %…% variable is expanded, while an unset one stays literally as written.
  EXPECT_EQ(shortcutfolder::FolderFromRegistry(registry), dir.Path() + QStringLiteral("/Fav %UNSET_VELLO_NAME%"));
}

// A places database as Firefox lays it out, small.
void MakePlaces(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  {
    // A named connection is used inside the inner scope and removed only after that scope closes,
    // because removeDatabase needs every QSqlDatabase handle on it to be gone.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make-places"));
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    QSqlQuery query(db);
    // Rows with parent 1 are the roots. kPlacesTree shows what survives: the tags root and its
    // entry, the place: row, the row with no title and NULL fk, and the empty mobile root leave no
    // trace, and an untitled bookmark takes its address as title.
    const char* statements[] = {
        "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR)",
        "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL, parent INTEGER, "
        "position INTEGER, title LONGVARCHAR, guid TEXT)",
        "INSERT INTO moz_places VALUES (1, 'https://news.example/', 'x'), (2, 'place:sort=8', 'q'), "
        "(3, 'https://toolbar.example/', 't'), (4, 'https://tagged.example/', 'g'), (5, 'https://untitled.example/', 'u')",
        "INSERT INTO moz_bookmarks VALUES (1, 2, NULL, 0, 0, '', 'root________'), (2, 2, NULL, 1, 0, 'menu', 'menu________'),"
        "(3, 2, NULL, 1, 1, 'toolbar', 'toolbar_____'), (4, 2, NULL, 1, 2, 'tags', 'tags________'),"
        "(5, 2, NULL, 1, 3, 'unfiled', 'unfiled_____'), (6, 2, NULL, 1, 4, 'mobile', 'mobile______'),"
        "(10, 2, NULL, 2, 1, '新闻 & 时事', 'f1'), (11, 1, 1, 10, 0, '中文标题', 'b1'), (12, 3, NULL, 2, 0, NULL, 's1'),"
        "(13, 1, 2, 2, 2, 'Recent', 'q1'), (14, 1, 3, 3, 0, '工具', 'b2'), (15, 2, NULL, 4, 0, 'tagname', 't1'),"
        "(16, 1, 4, 15, 0, NULL, 'b3'), (17, 1, 5, 5, 0, NULL, 'b4'), (18, 1, 3, 10, 1, 'second', 'b5')",
    };
    for (const char* statement : statements) ASSERT_TRUE(query.exec(QString::fromUtf8(statement))) << statement;
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("make-places"));
}

// The bookmark in F has an empty name, so it shows up titled with its address. The empty Other
// root does not appear in kChromiumTree.
QByteArray ChromiumBookmarks() {
  auto url = [](const QString& name, const QString& address) {
    return QJsonObject{{"type", "url"}, {"name", name}, {"url", address}};
  };
  const QJsonObject bar{{"type", "folder"},
                        {"name", "Bookmarks bar"},
                        {"children", QJsonArray{url(QStringLiteral("中文"), QStringLiteral("https://zh.example/")),
                                                QJsonObject{{"type", "folder"},
                                                            {"name", "F"},
                                                            {"children", QJsonArray{url(QString(), QStringLiteral("https://noname.example/"))}}}}}};
  const QJsonObject other{{"type", "folder"}, {"name", "Other"}, {"children", QJsonArray{}}};
  const QJsonObject synced{{"type", "folder"}, {"name", "Mobile"}, {"children", QJsonArray{url(QStringLiteral("m"), QStringLiteral("https://m.example/"))}}};
  return QJsonDocument(QJsonObject{{"version", 1}, {"roots", QJsonObject{{"bookmark_bar", bar}, {"other", other}, {"synced", synced}}}})
      .toJson();
}

// Source roots appear under fixed local names in menu, toolbar, unfiled order. Folder 10's two
// bookmarks keep their position order.
const QString kPlacesTree = QStringLiteral(
    "书签菜单(新闻 & 时事(中文标题=https://news.example/,second=https://toolbar.example/)),"
    "书签工具栏(工具=https://toolbar.example/),其他书签(https://untitled.example/=https://untitled.example/)");
const QString kChromiumTree = QStringLiteral(
    "书签栏(中文=https://zh.example/,F(https://noname.example/=https://noname.example/)),移动设备书签(m=https://m.example/)");

TEST(OtherBrowsersTest, ReadsAPlacesDatabaseEvenWhileItIsLocked) {
  TempDir dir;
  const QString places = dir.Path(QStringLiteral("places.sqlite"));
  MakePlaces(places);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("hold-places"));
    db.setDatabaseName(places);
    ASSERT_TRUE(db.open());
    QSqlQuery hold(db);
    // An exclusive transaction on a second connection holds a lock on the file while ReadPlaces
    // must still return the full tree.
    ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    const std::optional<FavoriteNode> tree = otherbrowsers::ReadPlaces(places);
    ASSERT_TRUE(tree);
    EXPECT_EQ(favtest::Outline(*tree), kPlacesTree);
    hold.exec(QStringLiteral("ROLLBACK"));
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("hold-places"));
  // TempDir::Write returns the written file's path; a file that is not a database gives nullopt.
  EXPECT_FALSE(otherbrowsers::ReadPlaces(dir.Write(QStringLiteral("not.sqlite"), "not a database")));
}

TEST(OtherBrowsersTest, ReadsABookmarksFile) {
  TempDir dir;
  const std::optional<FavoriteNode> tree = otherbrowsers::ReadChromiumBookmarks(dir.Write(QStringLiteral("Bookmarks"), ChromiumBookmarks()));
  ASSERT_TRUE(tree);
  EXPECT_EQ(favtest::Outline(*tree), kChromiumTree);
  // Truncated JSON yields nullopt.
  EXPECT_FALSE(otherbrowsers::ReadChromiumBookmarks(dir.Write(QStringLiteral("bad"), "{\"roots\": [")));
}

class FirstRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakePlaces(dir_.Path(QStringLiteral("home/.mozilla/firefox/abc.default-release/places.sqlite")));
    WriteFile(dir_.Path(QStringLiteral("config/google-chrome/Default/Bookmarks")), ChromiumBookmarks());
    // A profile whose Bookmarks holds only "{}" must not be listed, as FindsTheBrowsersOfTheUser
    // expects.
    WriteFile(dir_.Path(QStringLiteral("config/chromium/Default/Bookmarks")), "{}");
    MakeShortcutFolder(dir_.Path(QStringLiteral("Favorites")));
    // An empty directory for the store, where IsNeeded and the fills look for the local file.
    QDir().mkpath(dir_.Path(QStringLiteral("files")));
  }
  TempDir dir_;
  const otherbrowsers::Locations locations_{dir_.Path(QStringLiteral("home")), dir_.Path(QStringLiteral("config"))};
};

TEST_F(FirstRunTest, FindsTheBrowsersOfTheUser) {
  QStringList names;
  for (const FavoriteNode& browser : otherbrowsers::Read(locations_)) names.append(browser.name);
  // Read returns one named node per source that has favorites, in this order.
  EXPECT_EQ(names, (QStringList{QStringLiteral("Firefox"), QStringLiteral("Google Chrome")}));
}

TEST_F(FirstRunTest, FillsTheLocalStoreOnAWorkerThread) {
  const QString files = dir_.Path(QStringLiteral("files"));
  EXPECT_TRUE(firstrunfavorites::IsNeeded(files));
  // StartFill runs the fill on another thread; get() waits for it and yields the fill's result.
  std::future<bool> fill = firstrunfavorites::StartFill(files, dir_.Path(QStringLiteral("Favorites")), locations_);
  EXPECT_TRUE(fill.get());
  EXPECT_FALSE(firstrunfavorites::IsNeeded(files));
  FavoritesStore store(files, FavoritesTree::kLocal);
  // The shortcut folder's entries land directly in the root, followed by one folder per source.
  EXPECT_EQ(favtest::Outline(*store.ReadTree()),
            QStringLiteral("a empty(),z子(inner=http://inner.example/),B=http://gbk.example/中文,C=http://lnk.example/path,"
                           "Raw=http://raw.example/x,甲=http://utf8.example/中文,Firefox(") +
                kPlacesTree + QStringLiteral("),Google Chrome(") + kChromiumTree + u')');
  // Imported favorites keep no icon.
  EXPECT_FALSE(store.ReadTree()->children.at(5).name.isEmpty());
  // Child 5 is 甲, the only shortcut with an IconFile, yet after import its icon is empty.
  EXPECT_TRUE(store.ReadTree()->children.at(5).icon.isEmpty());
  // A second fill finds the root there and leaves the store alone.
  EXPECT_FALSE(firstrunfavorites::Fill(store, {}, locations_));
}

TEST_F(FirstRunTest, WithoutAShortcutFolderOrBrowsersOnlyTheRootIsMade) {
  const QString files = dir_.Path(QStringLiteral("files"));
  FavoritesStore store(files, FavoritesTree::kLocal);
  // Both locations point to a directory that does not exist and the shortcut folder path is empty,
  // so Fill writes only a self-closed root element.
  EXPECT_TRUE(firstrunfavorites::Fill(store, {}, {dir_.Path(QStringLiteral("none")), dir_.Path(QStringLiteral("none"))}));
  EXPECT_EQ(dir_.Read(QStringLiteral("files/LocalFav.xml")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<dir id=\"root\"/>\r\n");
}

TEST_F(FirstRunTest, ImportsIntoNewFolders) {
  const QString files = dir_.Path(QStringLiteral("files"));
  FavoritesStore store(files, FavoritesTree::kLocal);
  ASSERT_TRUE(firstrunfavorites::Fill(store, {}, {dir_.Path(QStringLiteral("none")), dir_.Path(QStringLiteral("none"))}));
  // Each shortcut import makes a new folder; a second import gets a numbered name, as
  // AddImportFolder gives.
  EXPECT_EQ(firstrunfavorites::ImportShortcutFolder(store, dir_.Path(QStringLiteral("Favorites"))).folder_name, QStringLiteral("IE导入"));
  EXPECT_EQ(firstrunfavorites::ImportShortcutFolder(store, dir_.Path(QStringLiteral("Favorites"))).folder_name, QStringLiteral("IE导入(1)"));
  // An empty folder path reports kMissingFile instead of importing an empty folder.
  EXPECT_EQ(firstrunfavorites::ImportShortcutFolder(store, {}).status, favexchange::ImportStatus::kMissingFile);
  const std::vector<FavoriteNode> browsers = otherbrowsers::Read(locations_);
  ASSERT_FALSE(browsers.empty());
  // The folder takes the source node's name and is appended last in the root, holding that node's
  // tree.
  EXPECT_EQ(firstrunfavorites::ImportBrowser(store, browsers.front()).folder_name, QStringLiteral("Firefox"));
  EXPECT_EQ(favtest::Outline(store.ReadTree()->children.back()), kPlacesTree);
}

}  // namespace
