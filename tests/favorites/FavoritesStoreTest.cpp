/*
 * Tests FavoritesStore against a real file in a temporary directory. The fixture creates the local
 * store and fills it with a fixed tree. Each test then resolves backslash paths, edits the tree or
 * feeds damaged bytes, and checks both the returned flag and what the file holds afterwards. Trees
 * are compared as one line through favtest::Outline, with kStart as the starting outline. The edit
 * cases restore the saved starting bytes before each edit, and any edit that fails must leave
 * those bytes unchanged. A last test loads files declared in other encodings, edits them and reads
 * them back.
 */
#include <QFile>
#include <QFileInfo>
#include <functional>

#include <gtest/gtest.h>

#include "FavoritesTestUtil.h"
#include "TempDir.h"
#include "common/CodePage.h"
#include "favorites/FavoritesStore.h"

namespace {

using Node = FavoriteNode;

// Every local path begins with this root name. FavoriteExists also accepts a path without it, as
// the "Daily\\News.url" case shows.
const QString kRoot = QStringLiteral("\\本地收藏夹");

// Joins a path below the root with a backslash, so P("Daily") gives kRoot + "\\Daily".
QString P(const QString& rest) { return kRoot + u'\\' + rest; }

// Each test gets a fresh temporary directory and a store on it. dir_ is declared before store_, so
// its path exists when store_ is constructed.
class FavoritesStoreTest : public ::testing::Test {
 protected:
  // Daily(News=http://news.example/, x.url=http://x.example/), Dup(a=http://a/),
  // Dup(b=http://b/), Top=http://top.example/
  void SetUp() override {
    // EnsureLocalStore runs first and writes a file holding only the XML declaration. FillNewStore
    // then adds the root and its children; WritesTheFileLayout checks both steps separately.
    ASSERT_TRUE(store_.EnsureLocalStore());
    // The two Dup folders share a name so that path lookup can be shown to pick the first one. The
    // favorite titled x.url tests a title that already ends in the favorite suffix.
    ASSERT_TRUE(store_.FillNewStore(Node::Folder(
        {}, {Node::Folder(QStringLiteral("Daily"), {Node::Favorite(QStringLiteral("News"), QStringLiteral("http://news.example/")),
                                                    Node::Favorite(QStringLiteral("x.url"), QStringLiteral("http://x.example/"))}),
             Node::Folder(QStringLiteral("Dup"), {Node::Favorite(QStringLiteral("a"), QStringLiteral("http://a/"))}),
             Node::Folder(QStringLiteral("Dup"), {Node::Favorite(QStringLiteral("b"), QStringLiteral("http://b/"))}),
             Node::Favorite(QStringLiteral("Top"), QStringLiteral("http://top.example/"))})));
  }

  QString Tree() const {
    const std::optional<FavoriteNode> tree = store_.ReadTree();
    return tree ? favtest::Outline(*tree) : QStringLiteral("<none>");
  }

  TempDir dir_;
  FavoritesStore store_{dir_.Path(), FavoritesTree::kLocal};
};

// Outline of the SetUp tree. Every case whose edit fails must still show exactly this.
const QString kStart = QStringLiteral(
    "Daily(News=http://news.example/,x.url=http://x.example/),Dup(a=http://a/),Dup(b=http://b/),"
    "Top=http://top.example/");

TEST_F(FavoritesStoreTest, ResolvesPathsLikeFiles) {
  struct Case {
    QString path;
    bool exists;
  };
  // A favorite is addressed by its title plus ".url", a folder by its bare name. So the favorite
  // x.url is reached as "x.url.url", while "Daily\\x.url" resolves to nothing.
  const Case cases[] = {
      {kRoot, true},
      {kRoot + u'\\', true},
      {P(QStringLiteral("Daily")), true},
      {P(QStringLiteral("Daily\\News.url")), true},
      {P(QStringLiteral("Daily\\News")), false},   // a favorite needs its ".url"
      {P(QStringLiteral("daily\\News.url")), false},  // names compare with case
      {P(QStringLiteral("Daily\\x.url.url")), true},  // a title ending in ".url"
      {P(QStringLiteral("Daily\\x.url")), false},
      {P(QStringLiteral("Missing\\News.url")), false},
      {P(QStringLiteral("Missing")), false},
      {P(QStringLiteral("Top.url")), true},
      {QStringLiteral("Daily\\News.url"), true},  // without the root prefix
      {QStringLiteral("\\网络收藏夹\\Daily"), false},
      {QStringLiteral("D"), false},  // too short and no backslash
      {QString(), false},
  };
  // The path is streamed into the failure message so a failing case names itself.
  for (const Case& c : cases) EXPECT_EQ(store_.FavoriteExists(c.path), c.exists) << c.path.toStdString();
  // Two folders of one name: the first one is meant.
  EXPECT_EQ(store_.FolderAddresses(P(QStringLiteral("Dup"))), QStringList{QStringLiteral("http://a/")});
  // Only direct children that are favorites count, in tree order.
  EXPECT_EQ(store_.FolderAddresses(P(QStringLiteral("Daily"))),
            (QStringList{QStringLiteral("http://news.example/"), QStringLiteral("http://x.example/")}));
  // At the root the Daily and Dup folders are skipped, so only Top's address is returned.
  EXPECT_EQ(store_.FolderAddresses(kRoot), QStringList{QStringLiteral("http://top.example/")});
}

TEST_F(FavoritesStoreTest, EditsTheTree) {
  struct Case {
    const char* what;
    std::function<bool(FavoritesStore&)> edit;
    bool done;
    QString tree;
  };
  const QString news = P(QStringLiteral("Daily\\News.url"));
  // For MoveFavorite the position counts in the target folder as it stands before the move. -1 and
  // any number past the end both append. Root children are Daily 0, Dup 1, Dup 2, Top 3, so moving
  // Top to 1 lands it before the first Dup, and moving it to 3 leaves it in place.
  const Case cases[] = {
      {"add at the root", [](FavoritesStore& s) { return s.AddFavorite(kRoot, QStringLiteral("New"), QStringLiteral("http://n/")); },
       true, kStart + QStringLiteral(",New=http://n/")},
      {"add a folder into the first Dup",
       [](FavoritesStore& s) { return s.AddFavorite(P(QStringLiteral("Dup")), QStringLiteral("Sub"), {}); }, true,
       QStringLiteral("Daily(News=http://news.example/,x.url=http://x.example/),Dup(a=http://a/,Sub()),"
                      "Dup(b=http://b/),Top=http://top.example/")},
      {"add to a missing folder",
       [](FavoritesStore& s) { return s.AddFavorite(P(QStringLiteral("Nope")), QStringLiteral("N"), QStringLiteral("http://n/")); },
       false, kStart},
      {"add to a favorite", [&](FavoritesStore& s) { return s.AddFavorite(news, QStringLiteral("N"), QStringLiteral("http://n/")); },
       false, kStart},
      {"modify title and address",
       [&](FavoritesStore& s) { return s.ModifyFavorite(news, QStringLiteral("Paper"), QStringLiteral("http://paper/")); }, true,
       QStringLiteral("Daily(Paper=http://paper/,x.url=http://x.example/),Dup(a=http://a/),Dup(b=http://b/),"
                      "Top=http://top.example/")},
      {"modify with an empty title keeps it",
       [&](FavoritesStore& s) { return s.ModifyFavorite(news, {}, QStringLiteral("http://paper/")); }, true,
       QStringLiteral("Daily(News=http://paper/,x.url=http://x.example/),Dup(a=http://a/),Dup(b=http://b/),"
                      "Top=http://top.example/")},
      {"rename a folder",
       [](FavoritesStore& s) { return s.ModifyFavorite(P(QStringLiteral("Daily")), QStringLiteral("Weekly"), {}); }, true,
       QStringLiteral("Weekly(News=http://news.example/,x.url=http://x.example/),Dup(a=http://a/),Dup(b=http://b/),"
                      "Top=http://top.example/")},
      {"modify a missing favorite",
       [](FavoritesStore& s) { return s.ModifyFavorite(P(QStringLiteral("Gone.url")), QStringLiteral("X"), {}); }, false, kStart},
      {"delete a folder with its content",
       [](FavoritesStore& s) { return s.DeleteFavorite(P(QStringLiteral("Daily"))); }, true,
       QStringLiteral("Dup(a=http://a/),Dup(b=http://b/),Top=http://top.example/")},
      {"delete a favorite", [&](FavoritesStore& s) { return s.DeleteFavorite(news); }, true,
       QStringLiteral("Daily(x.url=http://x.example/),Dup(a=http://a/),Dup(b=http://b/),Top=http://top.example/")},
      {"delete the root", [](FavoritesStore& s) { return s.DeleteFavorite(kRoot); }, false, kStart},
      {"move a favorite into a folder at its start",
       [](FavoritesStore& s) { return s.MoveFavorite(P(QStringLiteral("Top.url")), P(QStringLiteral("Daily")), 0); }, true,
       QStringLiteral("Daily(Top=http://top.example/,News=http://news.example/,x.url=http://x.example/),Dup(a=http://a/),"
                      "Dup(b=http://b/)")},
      {"move a folder to the end",
       [](FavoritesStore& s) { return s.MoveFavorite(P(QStringLiteral("Daily")), kRoot, -1); }, true,
       QStringLiteral("Dup(a=http://a/),Dup(b=http://b/),Top=http://top.example/,"
                      "Daily(News=http://news.example/,x.url=http://x.example/)")},
      {"move within a folder, position past the end",
       [&](FavoritesStore& s) { return s.MoveFavorite(news, P(QStringLiteral("Daily")), 9); }, true,
       QStringLiteral("Daily(x.url=http://x.example/,News=http://news.example/),Dup(a=http://a/),Dup(b=http://b/),"
                      "Top=http://top.example/")},
      {"move before the element at a position",
       [](FavoritesStore& s) { return s.MoveFavorite(P(QStringLiteral("Top.url")), kRoot, 1); }, true,
       QStringLiteral("Daily(News=http://news.example/,x.url=http://x.example/),Top=http://top.example/,Dup(a=http://a/),"
                      "Dup(b=http://b/)")},
      {"move before itself", [](FavoritesStore& s) { return s.MoveFavorite(P(QStringLiteral("Top.url")), kRoot, 3); }, true,
       kStart},
      {"move a folder into itself",
       [](FavoritesStore& s) { return s.MoveFavorite(P(QStringLiteral("Daily")), P(QStringLiteral("Daily")), -1); }, false,
       kStart},
      {"move to a missing folder",
       [&](FavoritesStore& s) { return s.MoveFavorite(news, P(QStringLiteral("Nope")), 0); }, false, kStart},
  };
  // Saved once after SetUp. Each case below rewrites these bytes first, so no case sees another's
  // edit.
  const QByteArray start = dir_.Read(FavoritesStore::kLocalFileName);
  for (const Case& c : cases) {
    dir_.Write(FavoritesStore::kLocalFileName, start);
    EXPECT_EQ(c.edit(store_), c.done) << c.what;
    EXPECT_EQ(Tree(), c.tree) << c.what;
    // A refused edit must not rewrite the file at all, not even with the same tree laid out anew.
    if (!c.done) {
      EXPECT_EQ(dir_.Read(FavoritesStore::kLocalFileName), start) << c.what;
    }
  }
}

// Uses its own directory and store, because the fixture's store is already filled.
TEST_F(FavoritesStoreTest, WritesTheFileLayout) {
  TempDir dir;
  FavoritesStore store(dir.Path(), FavoritesTree::kLocal);
  ASSERT_TRUE(store.EnsureLocalStore());
  // After EnsureLocalStore the file holds only the declaration with a CRLF ending and no root
  // element, so nothing can be added yet.
  EXPECT_EQ(dir.Read(FavoritesStore::kLocalFileName), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n");
  // Before the first fill there is no root to add to.
  EXPECT_FALSE(store.AddFavorite(kRoot, QStringLiteral("A"), QStringLiteral("http://a.example/x")));
  ASSERT_TRUE(store.FillNewStore(Node::Folder({})));
  // FillNewStore works once; a second call finds the root already there and returns false.
  EXPECT_FALSE(store.FillNewStore(Node::Folder({})));
  // An empty address makes a folder. Names and titles are escaped for &, < and >, while a double
  // quote in element text is written as it is.
  ASSERT_TRUE(store.AddFavorite(kRoot, QStringLiteral("F & <G>"), {}));
  ASSERT_TRUE(store.AddFavorite(P(QStringLiteral("F & <G>")), QStringLiteral("新闻 & \"q\""),
                                QStringLiteral("https://a.example:8080/x?y=1&z=2")));
  ASSERT_TRUE(store.AddFavorite(kRoot, QStringLiteral("Local"), QStringLiteral("about:blank")));
  // Every item is written with id -1, sort 0 and empty timestamps, each line ending in CRLF. For
  // the https address the icon is its scheme, host and port plus /favicon.ico; for about:blank the
  // icon element is empty.
  EXPECT_EQ(QString::fromUtf8(dir.Read(FavoritesStore::kLocalFileName)),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                           "<dir id=\"root\">\r\n"
                           "<dir id=\"-1\" name=\"F &amp; &lt;G&gt;\" sort=\"0\">\r\n"
                           "<item>\r\n"
                           "<id>-1</id>\r\n"
                           "<title>新闻 &amp; \"q\"</title>\r\n"
                           "<url>https://a.example:8080/x?y=1&amp;z=2</url>\r\n"
                           "<icon>https://a.example:8080/favicon.ico</icon>\r\n"
                           "<updateTime dataType=\"timestamp\"/>\r\n"
                           "<createTime dataType=\"timestamp\"/>\r\n"
                           "<sort>0</sort>\r\n"
                           "</item>\r\n"
                           "</dir>\r\n"
                           "<item>\r\n"
                           "<id>-1</id>\r\n"
                           "<title>Local</title>\r\n"
                           "<url>about:blank</url>\r\n"
                           "<icon/>\r\n"
                           "<updateTime dataType=\"timestamp\"/>\r\n"
                           "<createTime dataType=\"timestamp\"/>\r\n"
                           "<sort>0</sort>\r\n"
                           "</item>\r\n"
                           "</dir>\r\n"));
  const std::optional<FavoriteNode> tree = store.ReadTree();
  ASSERT_TRUE(tree);
  EXPECT_EQ(favtest::Outline(*tree),
            QStringLiteral("F & <G>(新闻 & \"q\"=https://a.example:8080/x?y=1&z=2),Local=about:blank"));
  // Each node read back carries its full backslash path, and FavoriteExists accepts that path
  // unchanged.
  EXPECT_EQ(tree->children.at(0).children.at(0).path, QStringLiteral("\\本地收藏夹\\F & <G>\\新闻 & \"q\".url"));
  EXPECT_TRUE(store.FavoriteExists(tree->children.at(0).children.at(0).path));
}

// Two stores in separate directories: one built by four AddFavorite calls, the other by one
// AddImportFolder call. Their files must match byte for byte.
TEST_F(FavoritesStoreTest, ImportFoldersAreWrittenAsAddingWouldWriteThem) {
  TempDir dir;
  FavoritesStore added(dir.Path(), FavoritesTree::kLocal);
  ASSERT_TRUE(added.EnsureLocalStore() && added.FillNewStore(Node::Folder({})));
  ASSERT_TRUE(added.AddFavorite(kRoot, QStringLiteral("导入"), {}));
  ASSERT_TRUE(added.AddFavorite(P(QStringLiteral("导入")), QStringLiteral("Sub"), {}));
  ASSERT_TRUE(added.AddFavorite(P(QStringLiteral("导入\\Sub")), QStringLiteral("a&b"), QStringLiteral("about:a")));
  ASSERT_TRUE(added.AddFavorite(P(QStringLiteral("导入")), QStringLiteral("Empty"), {}));

  TempDir other;
  FavoritesStore imported(other.Path(), FavoritesTree::kLocal);
  ASSERT_TRUE(imported.EnsureLocalStore() && imported.FillNewStore(Node::Folder({})));
  // The node passed in is unnamed; the new folder takes the first argument as its name and the
  // node's children as its content.
  const std::optional<QString> name = imported.AddImportFolder(
      QStringLiteral("导入"), Node::Folder({}, {Node::Folder(QStringLiteral("Sub"), {Node::Favorite(QStringLiteral("a&b"), QStringLiteral("about:a"))}),
                                                 Node::Folder(QStringLiteral("Empty"))}));
  // The returned name is the one actually used, which matters once the name is taken.
  EXPECT_EQ(name, QStringLiteral("导入"));
  EXPECT_EQ(other.Read(FavoritesStore::kLocalFileName), dir.Read(FavoritesStore::kLocalFileName));
  // A second import of the same day gets the next free name.
  EXPECT_EQ(imported.AddImportFolder(QStringLiteral("导入"), Node::Folder({})), QStringLiteral("导入(1)"));
  // Suffixes count up from (1) with no space before the parenthesis, unlike NewFolderName's "
  // (1)".
  EXPECT_EQ(imported.AddImportFolder(QStringLiteral("导入"), Node::Folder({})), QStringLiteral("导入(2)"));
}

TEST_F(FavoritesStoreTest, NewFolderNameTakesTheFirstFreeNumber) {
  // With no folder of that name in the root, the base name is returned unchanged.
  EXPECT_EQ(store_.NewFolderName(kRoot), QStringLiteral("新建文件夹"));
  ASSERT_TRUE(store_.AddFavorite(kRoot, QStringLiteral("新建文件夹"), {}));
  EXPECT_EQ(store_.NewFolderName(kRoot), QStringLiteral("新建文件夹 (1)"));
  ASSERT_TRUE(store_.AddFavorite(kRoot, QStringLiteral("新建文件夹 (1)"), {}));
  // Once the base name and " (1)" are both taken, the first free number, 2, is used.
  EXPECT_EQ(store_.NewFolderName(kRoot), QStringLiteral("新建文件夹 (2)"));
  // A favorite of that title is no folder; another folder's children do not count.
  ASSERT_TRUE(store_.AddFavorite(P(QStringLiteral("Daily")), QStringLiteral("新建文件夹"), QStringLiteral("http://n/")));
  // Daily holds only a favorite with the base title, so the base name still counts as free there.
  EXPECT_EQ(store_.NewFolderName(P(QStringLiteral("Daily"))), QStringLiteral("新建文件夹"));
}

// Each broken file must make every operation fail and stay byte-identical, so the store never
// overwrites a file it could not parse.
TEST_F(FavoritesStoreTest, FilesThatDoNotLoadAreLeftAlone) {
  const QByteArray good = dir_.Read(FavoritesStore::kLocalFileName);
  // Cases: an empty file, a file cut in half, binary junk, mis-encoded bytes, a wrong root
  // element, and a second top-level element after the root.
  const QByteArray cases[] = {
      {},
      good.left(good.size() / 2),
      QByteArray("\x00\x01\x02garbage<<<>>>&&&", 18),
      QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<dir id=\"root\">\r\n<dir id=\"-1\" name=\"新闻\" sort=\"0\"/>\r\n</dir>\r\n")
          .toUtf8()
          .replace("\xe6\x96\xb0", "\xd0\xc2"),  // GBK bytes under a UTF-8 declaration
      "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<main>\r\n</main>\r\n",
      "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<dir id=\"root\"></dir><dir/>\r\n",
  };
  for (const QByteArray& bytes : cases) {
    dir_.Write(FavoritesStore::kLocalFileName, bytes);
    EXPECT_FALSE(store_.AddFavorite(kRoot, QStringLiteral("A"), QStringLiteral("http://a/")));
    EXPECT_FALSE(store_.AddFavorite(kRoot, QStringLiteral("F"), {}));
    EXPECT_FALSE(store_.ModifyFavorite(P(QStringLiteral("Daily")), QStringLiteral("X"), {}));
    EXPECT_FALSE(store_.DeleteFavorite(P(QStringLiteral("Daily"))));
    EXPECT_FALSE(store_.MoveFavorite(P(QStringLiteral("Top.url")), kRoot, 0));
    EXPECT_FALSE(store_.ReplaceTree(Node::Folder({})));
    EXPECT_FALSE(store_.AddImportFolder(QStringLiteral("I"), Node::Folder({})));
    EXPECT_FALSE(store_.ReadTree());
    EXPECT_FALSE(store_.FavoriteExists(kRoot));
    // Only the first 60 bytes are printed, to keep a failure message short.
    EXPECT_EQ(dir_.Read(FavoritesStore::kLocalFileName), bytes) << bytes.left(60).toStdString();
  }
}

TEST_F(FavoritesStoreTest, AFileTooLargeToLoadIsLeftAlone) {
  QFile file(store_.FilePath());
  // QFile::resize pads the file with zero bytes up to 100 MiB. The store must refuse to load it
  // and must leave its size untouched.
  ASSERT_TRUE(file.resize(100LL * 1024 * 1024));
  EXPECT_FALSE(store_.AddFavorite(kRoot, QStringLiteral("A"), QStringLiteral("http://a/")));
  EXPECT_FALSE(store_.ReadTree());
  EXPECT_EQ(QFileInfo(store_.FilePath()).size(), 100LL * 1024 * 1024);
}

TEST_F(FavoritesStoreTest, TheNetworkTreeHasItsOwnFileAndRoot) {
  // With only the local file present, ShownTree reports the local tree. Once the network file
  // exists, it reports the network tree.
  EXPECT_EQ(FavoritesStore::ShownTree(dir_.Path()), FavoritesTree::kLocal);
  FavoritesStore network(dir_.Path(), FavoritesTree::kNetwork);
  // Nothing makes the cache but the network session.
  EXPECT_FALSE(network.AddFavorite(QStringLiteral("\\网络收藏夹"), QStringLiteral("A"), QStringLiteral("http://a/")));
  EXPECT_FALSE(QFile::exists(network.FilePath()));
  // The local file is copied as the network cache, so the network store sees the same Daily folder
  // under its own root name.
  QFile::copy(store_.FilePath(), network.FilePath());
  EXPECT_EQ(FavoritesStore::ShownTree(dir_.Path()), FavoritesTree::kNetwork);
  EXPECT_TRUE(network.AddFavorite(QStringLiteral("\\网络收藏夹\\Daily"), QStringLiteral("A"), QStringLiteral("http://a/")));
  EXPECT_TRUE(network.FavoriteExists(QStringLiteral("\\网络收藏夹\\Daily\\A.url")));
  // A path under the other root's name does not resolve, and the network edit never reaches the
  // local file.
  EXPECT_FALSE(network.FavoriteExists(P(QStringLiteral("Daily"))));
  EXPECT_FALSE(store_.FavoriteExists(P(QStringLiteral("Daily\\A.url"))));
}

}  // namespace

namespace {

// Files in other encodings that load are edited and stay readable.
TEST(FavoritesStoreEncodingTest, FilesInOtherEncodingsStayReadableAfterAnEdit) {
  // One body, saved once as GBK under a GBK declaration and once as UTF-16 after an FF FE byte
  // order mark.
  const QString body = QStringLiteral("<dir id=\"root\">\r\n<dir id=\"-1\" name=\"新闻\" sort=\"0\"/>\r\n</dir>\r\n");
  QByteArray utf16 = QByteArray("\xff\xfe");
  const QString utf16_text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\" ?>\r\n") + body;
  // The QString's 16-bit units are copied as the host stores them, two bytes each, after the mark.
  utf16.append(reinterpret_cast<const char*>(utf16_text.utf16()), utf16_text.size() * 2);
  const QByteArray cases[] = {
      QStringLiteral("<?xml version=\"1.0\" encoding=\"GBK\" ?>\r\n").toLatin1() + codepage::FromUnicode(body, codepage::kGbk),
      utf16,
  };
  // Each case gets a fresh directory and no EnsureLocalStore call, so the store loads exactly
  // these bytes.
  for (const QByteArray& bytes : cases) {
    TempDir dir;
    dir.Write(FavoritesStore::kLocalFileName, bytes);
    FavoritesStore store(dir.Path(), FavoritesTree::kLocal);
    // The edit must succeed, and the file must still load afterwards in whatever encoding the
    // store writes it back.
    EXPECT_TRUE(store.AddFavorite(QStringLiteral("\\本地收藏夹\\新闻"), QStringLiteral("标题"), QStringLiteral("http://a/")));
    const std::optional<FavoriteNode> tree = store.ReadTree();
    ASSERT_TRUE(tree) << bytes.left(40).toHex().toStdString();
    EXPECT_EQ(favtest::Outline(*tree), QStringLiteral("新闻(标题=http://a/)"));
  }
}

}  // namespace
