#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <mutex>

#include <gtest/gtest.h>

#include "FavoritesTestUtil.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "common/CodePage.h"
#include "favorites/BookmarkHtml.h"
#include "favorites/FavoritesExchange.h"
#include "favorites/FavoritesMessages.h"
#include "favorites/FavoritesStore.h"
#include "favorites/FavoritesXmlFile.h"
#include "favorites/SyncChannel.h"
#include "favorites/SyncListener.h"
#include "platform/SharedMemory.h"

namespace {

using Node = FavoriteNode;
using favexchange::FileKind;
using favexchange::ImportStatus;

const QDate kDay(2026, 3, 7);

// Names and addresses that break a writer that does not escape.
Node AwkwardTree() {
  return Node::Folder(
      {}, {Node::Folder(QStringLiteral("新闻 & <时事>"),
                        {Node::Favorite(QStringLiteral("A \"quoted\" & 'single' <b>"),
                                        QStringLiteral("http://a.example/?x=1&y=\"2\"")),
                         Node::Folder(QStringLiteral("空的")),
                         Node::Folder(QStringLiteral("Deep"), {Node::Favorite(QStringLiteral("深"), QStringLiteral("https://deep/"))})}),
           Node::Favorite(QStringLiteral("x</A>y"), QStringLiteral("about:blank")),
           Node::Favorite(QString(5000, u'长'), QStringLiteral("http://long.example/") + QString(3000, u'a'))});
}

TEST(FavoritesExchangeTest, BothFileFormsGiveBackTheTreeTheyWereWrittenFrom) {
  const Node tree = AwkwardTree();
  const std::optional<Node> html = bookmarkhtml::Read(bookmarkhtml::Write(tree));
  ASSERT_TRUE(html);
  EXPECT_EQ(favtest::Outline(*html), favtest::Outline(tree));
  const std::optional<Node> xml = favoritesxml::Parse(favoritesxml::Text(tree));
  ASSERT_TRUE(xml);
  EXPECT_EQ(favtest::Outline(*xml), favtest::Outline(tree));
}

TEST(FavoritesExchangeTest, ExportAndImportThroughTheStores) {
  for (const FileKind kind : {FileKind::kBookmarkHtml, FileKind::kFavoritesXml}) {
    TempDir dir;
    FavoritesStore source(dir.Path(QStringLiteral("a")), FavoritesTree::kLocal);
    QDir().mkpath(dir.Path(QStringLiteral("a")));
    ASSERT_TRUE(source.EnsureLocalStore() && source.FillNewStore(AwkwardTree()));
    const QString file = dir.Path(QStringLiteral("export"));
    ASSERT_TRUE(favexchange::ExportFile(file, kind, source));

    QDir().mkpath(dir.Path(QStringLiteral("b")));
    FavoritesStore target(dir.Path(QStringLiteral("b")), FavoritesTree::kLocal);
    ASSERT_TRUE(target.EnsureLocalStore() && target.FillNewStore(Node::Folder({}, {Node::Favorite(QStringLiteral("old"), QStringLiteral("http://old/"))})));
    const favexchange::ImportResult replaced = favexchange::ImportFile(file, kind, target, true, kDay);
    EXPECT_EQ(replaced.status, ImportStatus::kImported);
    EXPECT_EQ(favtest::Outline(*target.ReadTree()), favtest::Outline(*source.ReadTree()));
    ASSERT_TRUE(replaced.notice);
    EXPECT_EQ(replaced.notice->action, favmessages::kImportedWholeTree);
    EXPECT_TRUE(favmessages::IsImportedWholeTree(replaced.notice->payload));

    // Without the replace flag the tree goes into a dated folder, then a numbered one.
    for (const QString& name : {QStringLiteral("20260307导入"), QStringLiteral("20260307导入(1)")}) {
      const favexchange::ImportResult added = favexchange::ImportFile(file, kind, target, false, kDay);
      EXPECT_EQ(added.status, ImportStatus::kImported);
      EXPECT_EQ(added.folder_name, name);
      EXPECT_EQ(added.Message(), QStringLiteral("收藏夹导入成功!"));
      EXPECT_EQ(added.Caption(), QStringLiteral("导入成功"));
      ASSERT_TRUE(added.notice);
      EXPECT_EQ(added.notice->action, favmessages::kImportedFolder);
      EXPECT_EQ(favmessages::ParseImportedFolder(added.notice->payload), (favmessages::ImportedFolder{true, name}));
      const QString folder = target.RootPath() + u'\\' + name;
      ASSERT_TRUE(target.FavoriteExists(folder)) << name.toStdString();
    }
    const Node imported = *target.ReadTree();
    ASSERT_EQ(imported.children.size(), 5u);
    EXPECT_EQ(favtest::Outline(imported.children.at(3)), favtest::Outline(AwkwardTree()));
  }
}

TEST(FavoritesExchangeTest, ExportedLinesAreEscapedAndWhole) {
  const QByteArray html = bookmarkhtml::Write(AwkwardTree());
  EXPECT_TRUE(html.startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"));
  EXPECT_TRUE(html.endsWith("</A>\r\n</DL><p>\r\n"));
  EXPECT_TRUE(html.contains("<DT><H3 FOLDED ADD_DATE=\"-1\">新闻 &amp; &lt;时事&gt;</H3>\r\n<DL><p>\r\n"));
  EXPECT_TRUE(html.contains("<DT><A HREF=\"http://a.example/?x=1&amp;y=&quot;2&quot;\" ADD_DATE=\"-1\" "
                            "LAST_VISIT=\"-1\" LAST_MODIFIED=\"-1\"ICON_URI=\"\" >A &quot;quoted&quot; &amp; "
                            "'single' &lt;b&gt;</A>\r\n"));
  EXPECT_TRUE(html.contains(QString(5000, u'长').toUtf8() + "</A>\r\n"));
}

// Shaped like the files real browsers write: times, icons, toolbar marks,
// descriptions, lists opened on the folder's line, other quoting, entities.
const char kRealFile[] =
    "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
    "<!-- This is an automatically generated file.\n"
    "     It will be read and overwritten.\n"
    "     DO NOT EDIT! -->\n"
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'\">\n"
    "<TITLE>Bookmarks</TITLE>\n"
    "<H1>Bookmarks Menu</H1>\n"
    "\n"
    "<DL><p>\n"
    "    <DT><H3 ADD_DATE=\"1700000000\" LAST_MODIFIED=\"1700000500\" PERSONAL_TOOLBAR_FOLDER=\"true\">书签工具栏</H3>\n"
    "    <DD>Add bookmarks to this folder\n"
    "    to see them on the toolbar\n"
    "    <DL><p>\n"
    "        <DT><A HREF=\"https://www.example.com/a?b=1&amp;c=2\" ADD_DATE=\"1700000001\" ICON=\"data:image/png;base64,iVBORw0KGgo=\">Tom&#39;s &amp; Jerry&apos;s</A>\n"
    "        <DD>A description that ends no folder\n"
    "        <DT><A HREF='https://single.example/' LAST_MODIFIED=1700000002>单引号</A>\n"
    "        <DT><A ADD_DATE=1 HREF=https://bare.example/x>Bare &lt;tag&gt;</A>\n"
    "        <HR>\n"
    "        <DT><H3 FOLDED>Same line</H3><DL><p>\n"
    "            <DT><A HREF=\"https://inner.example/\">Inner</A>\n"
    "        </DL><p>\n"
    "        <DT><A HREF=\"https://after.example/\">After</A>\n"
    "    </DL><p>\n"
    "    <dt><h3>lower</h3>\n"
    "    <dl><p><dt><a href=\"http://lower.example/\">low</a></dl><p>\n"
    "    <DT><A HREF=\"place:sort=8&maxResults=10\" >Recent &#x4E2D;</A>\n"
    "</DL>\n";

TEST(FavoritesExchangeTest, ReadsBookmarkFilesOfRealBrowsers) {
  const std::optional<Node> tree = bookmarkhtml::Read(QByteArray(kRealFile));
  ASSERT_TRUE(tree);
  EXPECT_EQ(favtest::Outline(*tree),
            QStringLiteral("书签工具栏(Tom's & Jerry's=https://www.example.com/a?b=1&c=2,单引号=https://single.example/,"
                           "Bare <tag>=https://bare.example/x,Same line(Inner=https://inner.example/),"
                           "After=https://after.example/),lower(low=http://lower.example/),"
                           "Recent 中=place:sort=8&maxResults=10"));
}

TEST(FavoritesExchangeTest, ReadsWhatItCanOfAnyBookmarkFile) {
  QByteArray gbk = "<DL><p>\n<DT><A HREF=\"http://gbk.example/\">" + codepage::FromUnicode(QStringLiteral("中文"), codepage::kGbk) +
                   "</A>\n</DL><p>\n";
  struct Case {
    QByteArray bytes;
    std::optional<QString> tree;
  };
  const Case cases[] = {
      {"", std::nullopt},
      {"<html><body>no list</body></html>", std::nullopt},
      {"<DL><p>\n</DL>", std::nullopt},
      {gbk, QStringLiteral("中文=http://gbk.example/")},
      // One line, lists never closed, a folder with no list, stray list ends.
      {"<DL><p><DT><H3>F</H3><DL><p><DT><A HREF=\"u\">a</A><DT><H3>Empty</H3><DT><A HREF=x>b", QStringLiteral("F(a=u,Empty(),b=x)")},
      {"<DL>\n<DT> <A HREF=u>spaced</A>\n<DT><ABBR>no favorite</ABBR>\n<DT>\t<H3>Tab</H3>\n</DL>", QStringLiteral("spaced=u,Tab()")},
      {"<DL>\n<DT><A HREF=\"u\">a\n</DL>\n</DL>\n</DL>\n<DT><A HREF=\"v\">late</A>", QStringLiteral("a=u")},
      {QByteArray("<DL>\n\x00\xff\xfe<DT><A HREF=\"\x80\">\x81</A>\n<DT><H3\n<DT><A\n", 38), QStringLiteral("?=€,()")},
  };
  for (const Case& c : cases) {
    const std::optional<Node> tree = bookmarkhtml::Read(c.bytes);
    EXPECT_EQ(tree.has_value(), c.tree.has_value()) << c.bytes.toStdString();
    if (tree && c.tree) {
      EXPECT_EQ(favtest::Outline(*tree), *c.tree) << c.bytes.toStdString();
    }
  }
}

TEST(FavoritesExchangeTest, ImportOutcomesAreTheDialogsMessages) {
  TempDir dir;
  FavoritesStore store(dir.Path(), FavoritesTree::kLocal);
  ASSERT_TRUE(store.EnsureLocalStore() && store.FillNewStore(Node::Folder({})));
  const QString not_main = dir.Write(QStringLiteral("other.xml"), "<?xml version=\"1.0\"?><root><item IsFolder=\"0\" name=\"a\">u</item></root>");
  const QString no_list = dir.Write(QStringLiteral("plain.htm"), "<html>nothing</html>");
  struct Case {
    QString path;
    FileKind kind;
    ImportStatus status;
    QString message;
  };
  const Case cases[] = {
      {QStringLiteral("bookmarks.htm"), FileKind::kBookmarkHtml, ImportStatus::kBadPath, QStringLiteral("路径或者文件名无效")},
      {dir.Path(QStringLiteral("missing.htm")), FileKind::kBookmarkHtml, ImportStatus::kMissingFile,
       QStringLiteral("该文件不存在,请重新选择")},
      {no_list, FileKind::kBookmarkHtml, ImportStatus::kBadContent, QStringLiteral("导入错误,该文件内容不正确!")},
      {not_main, FileKind::kFavoritesXml, ImportStatus::kBadContent, QStringLiteral("导入错误,该文件内容不正确!")},
  };
  const QByteArray before = dir.Read(FavoritesStore::kLocalFileName);
  for (const Case& c : cases) {
    const favexchange::ImportResult result = favexchange::ImportFile(c.path, c.kind, store, false, kDay);
    EXPECT_EQ(result.status, c.status) << c.path.toStdString();
    EXPECT_EQ(result.Message(), c.message);
    EXPECT_EQ(result.Caption(), QStringLiteral("警告"));
    EXPECT_FALSE(result.notice);
  }
  EXPECT_EQ(dir.Read(FavoritesStore::kLocalFileName), before);
}

TEST(FavoritesExchangeTest, ImportsMergeDuplicates) {
  Node tree = Node::Folder(
      {}, {Node::Folder(QStringLiteral("F"), {Node::Favorite(QStringLiteral("a"), QStringLiteral("1")), Node::Favorite(QStringLiteral("a"), QStringLiteral("2"))}),
           Node::Favorite(QStringLiteral("a"), QStringLiteral("3")),
           Node::Folder(QStringLiteral("F"), {Node::Favorite(QStringLiteral("a"), QStringLiteral("4")), Node::Favorite(QStringLiteral("b"), QStringLiteral("5"))}),
           Node::Favorite(QStringLiteral("a"), QStringLiteral("6"))});
  favexchange::MergeDuplicates(&tree);
  EXPECT_EQ(favtest::Outline(tree), QStringLiteral("F(a=1,b=5),a=3"));
}

TEST(FavoritesExchangeTest, DefaultExportNamesCarryTheMinute) {
  const QDateTime now(QDate(2026, 1, 2), QTime(3, 4));
  EXPECT_TRUE(favexchange::DefaultExportPath(FileKind::kBookmarkHtml, now).endsWith(QStringLiteral("/Vello202601020304.htm")));
  EXPECT_TRUE(favexchange::DefaultExportPath(FileKind::kFavoritesXml, now).endsWith(QStringLiteral("/Vello202601020304.xml")));
  EXPECT_EQ(favexchange::DatedFolderName(kDay), QStringLiteral("20260307导入"));
}

// Keeps the actions it hears.
class Heard : public SyncListener {
 public:
  void OnSyncMessage(SyncMessageKind kind, int number, const QString& payload) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (kind == SyncMessageKind::kAction) actions_.append({number, payload});
  }
  QList<std::pair<int, QString>> Actions() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return actions_;
  }

 private:
  std::mutex mutex_;
  QList<std::pair<int, QString>> actions_;
};

TEST(FavoritesExchangeTest, AnImportIsAnnouncedOnTheBus) {
  const platform::BusNames names =
      platform::BusNames::ForNamespace(QStringLiteral("favorites-%1").arg(QCoreApplication::applicationPid()));
  {
    SyncChannel channel(names);
    Heard heard;
    channel.Register(&heard);
    TempDir dir;
    FavoritesStore store(dir.Path(), FavoritesTree::kLocal);
    ASSERT_TRUE(store.EnsureLocalStore() && store.FillNewStore(Node::Folder({})));
    const QString file = dir.Write(QStringLiteral("b.htm"), bookmarkhtml::Write(AwkwardTree()));
    const favexchange::ImportResult added =
        favexchange::ImportFile(file, FileKind::kBookmarkHtml, store, false, kDay);
    ASSERT_TRUE(favexchange::TellOtherProcesses(added, channel));
    const favexchange::ImportResult replaced = favexchange::ImportFile(file, FileKind::kBookmarkHtml, store, true, kDay);
    ASSERT_TRUE(favexchange::TellOtherProcesses(replaced, channel));
    ASSERT_TRUE(WaitUntil([&] { return heard.Actions().size() == 2; }, 10000));
    const QList<std::pair<int, QString>> actions = heard.Actions();
    EXPECT_EQ(actions[0].first, favmessages::kImportedFolder);
    EXPECT_EQ(favmessages::ParseImportedFolder(actions[0].second),
              (favmessages::ImportedFolder{true, QStringLiteral("20260307导入")}));
    EXPECT_EQ(actions[1].first, favmessages::kImportedWholeTree);
    EXPECT_TRUE(favmessages::IsImportedWholeTree(actions[1].second));
    channel.Unregister(&heard);
  }
  platform::SharedMemory::Remove(names.shared_memory);
  for (const QString& path : {names.writer_lock, names.process_mark, names.process_mark_gate}) QFile::remove(path);
}

TEST(FavoritesMessagesTest, PayloadsReadBackAsWritten) {
  using namespace favmessages;
  const Move move{1, 4, 0, true};
  EXPECT_EQ(ParseMove(Payload(move)), move);
  const Rename rename{3, QStringLiteral("新 & <名>")};
  EXPECT_EQ(ParseRename(Payload(rename)), rename);
  EXPECT_EQ(ParseRemove(Payload(Remove{7})), Remove{7});
  const Add favorite{Add::kFavorite, QStringLiteral("\\本地收藏夹\\A.url"), QStringLiteral("A\"'"), QStringLiteral("http://a/?x&y"), {}, {}};
  EXPECT_EQ(ParseAdd(Payload(favorite)), favorite);
  const Add folder{Add::kFolder, QStringLiteral("\\本地收藏夹\\F"), {}, {}, QStringLiteral("F"), {}};
  EXPECT_EQ(ParseAdd(Payload(folder)), folder);
  const Add network{Add::kNetworkFavorite, QStringLiteral("\\网络收藏夹\\N.url"), QStringLiteral("N"), QStringLiteral("http://n/"), {}, QStringLiteral("1700000000")};
  EXPECT_EQ(ParseAdd(Payload(network)), network);
  EXPECT_EQ(ParseImportedFolder(Payload(ImportedFolder{false, QStringLiteral("20260307导入")})),
            (ImportedFolder{false, QStringLiteral("20260307导入")}));

  EXPECT_EQ(Payload(move), QStringLiteral("<move type=\"1\" islast=\"1\">\r\n<srcitem pos=\"4\"/>\r\n<destitem pos=\"0\"/>\r\n</move>\r\n"));
  EXPECT_EQ(Payload(ImportedFolder{true, QStringLiteral("a&b")}), QStringLiteral("<create Local=\"1\" name=\"a&amp;b\"/>\r\n"));
  EXPECT_EQ(ImportedWholeTreePayload(), QStringLiteral("<UpdateAll/>\r\n"));

  // Payloads of other actions or broken ones are not taken.
  EXPECT_FALSE(ParseMove(Payload(rename)));
  EXPECT_FALSE(ParseRename(Payload(Remove{1})));
  EXPECT_FALSE(ParseRemove(QStringLiteral("<item pos=\"x\"/>")));
  EXPECT_FALSE(ParseAdd(Payload(ImportedFolder{true, QStringLiteral("n")})));
  EXPECT_FALSE(ParseMove(QStringLiteral("<move type=\"0\"><srcitem pos=\"1\"/></move>")));
  EXPECT_FALSE(IsImportedWholeTree(QString()));
  EXPECT_TRUE(RefreshesViews(kImportedFolder) && RefreshesViews(kNetworkSignedOut));
  EXPECT_FALSE(RefreshesViews(kRename));
}

}  // namespace
