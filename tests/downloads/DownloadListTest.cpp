/*
 * Checks DownloadList, which keeps download items in one XML file written in GB2312, with CRLF
 * lines and one element per line. Open creates the file or adds missing sections, Add appends an
 * ITEM, SetComplete and Remove match items by full path, and Load returns the items, leaving out
 * unfinished ones when passed false. SetComplete and Remove never rewrite a file that cannot be
 * fully read or that exceeds kMaxFileBytes. Add instead keeps such a file at KeptAsidePath and
 * starts a new one.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "DownloadTestUtil.h"
#include "TempDir.h"
#include "common/AtomicFile.h"
#include "common/CodePage.h"
#include "downloads/DownloadList.h"

namespace {

// The exact bytes of a freshly created, empty list.
const QByteArray kNewFile =
    "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\r\n<CONFIG>\r\n<DownLoad>\r\n</DownLoad>\r\n</CONFIG>\r\n";

// The URL is built from the name, so Load can be checked to return non-ASCII URLs intact.
DownloadListEntry Entry(const QString& name, const QString& folder, qint64 size, bool complete) {
  return {name, folder, size, complete, QStringLiteral("http://ref.example/page"),
          QStringLiteral("http://127.0.0.1/") + name};
}

class DownloadListTest : public ::testing::Test {
 protected:
  QByteArray FileBytes() const { return dir_.Read(QStringLiteral("DownLoad.xml")); }
  TempDir dir_;
  // Declared after dir_, so the temporary folder exists before the list is given its path; members
  // are constructed in declaration order.
  DownloadList list_{dir_.Path(QStringLiteral("DownLoad.xml"))};
};

TEST_F(DownloadListTest, NewFileAndItemsAsLaidOut) {
  ASSERT_TRUE(list_.Open());
  EXPECT_EQ(FileBytes(), kNewFile);
  // 5368709120 is 5 × 2^30, past 32 bits, so the size must be written and read as a 64-bit value.
  ASSERT_TRUE(list_.Add(Entry(QStringLiteral("中文.zip"), QStringLiteral("/data/下载"), 5368709120LL, false)));
  const QByteArray bytes = FileBytes();
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"GB2312\" ?>\r\n<CONFIG>\r\n<DownLoad>\r\n<ITEM>"));
  // GB2312 bytes, one element per line, the children in their order, the
  // size as its full decimal.
  const QByteArray item = codepage::FromUnicode(
      QStringLiteral("<FileName>中文.zip</FileName>\r\n<FileDir>/data/下载</FileDir>\r\n<Size>5368709120</Size>\r\n"
                     "<Complete>0</Complete>\r\n<Quote>http://ref.example/page</Quote>\r\n"
                     "<DownUrl>http://127.0.0.1/中文.zip</DownUrl>"),
      codepage::kGbk);
  EXPECT_TRUE(bytes.contains(item)) << bytes.toStdString();
  EXPECT_TRUE(bytes.endsWith("</ITEM>\r\n</DownLoad>\r\n</CONFIG>\r\n")) << bytes.toStdString();

  const QList<DownloadListEntry> loaded = list_.Load(true);
  ASSERT_EQ(loaded.size(), 1);
  EXPECT_EQ(loaded[0].file_name, QStringLiteral("中文.zip"));
  EXPECT_EQ(loaded[0].size, 5368709120LL);
  // FullPath joins folder and name with '/'.
  EXPECT_EQ(loaded[0].FullPath(), QStringLiteral("/data/下载/中文.zip"));
}

// The file has CONFIG but no DownLoad section. Open adds it, and a second Open finds nothing
// missing and leaves the bytes as they were.
TEST_F(DownloadListTest, OpenAddsWhatIsMissingAndKeepsTheRest) {
  dir_.Write(QStringLiteral("DownLoad.xml"), "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\r\n<CONFIG>\r\n</CONFIG>\r\n");
  ASSERT_TRUE(list_.Open());
  ASSERT_TRUE(list_.Add(Entry(QStringLiteral("a.bin"), QStringLiteral("/d"), 1, false)));
  EXPECT_EQ(list_.Load(true).size(), 1);
  const QByteArray before = FileBytes();
  ASSERT_TRUE(list_.Open());
  EXPECT_EQ(FileBytes(), before);
}

// Characters GB2312 cannot hold, including one beyond U+FFFF, are written as hexadecimal character
// references and read back as the same string.
TEST_F(DownloadListTest, NamesOutsideGb2312SurviveAsReferences) {
  const QString name = QStringLiteral("日本語ひらがな한국어\U0001F600.txt");
  ASSERT_TRUE(list_.Add(Entry(name, dir_.Path(), 10, true)));
  EXPECT_TRUE(FileBytes().contains("&#x"));
  EXPECT_EQ(list_.Load(true).value(0).file_name, name);
}

// Three items, two with the same full path, show that SetComplete changes every match while Remove
// drops only the first.
TEST_F(DownloadListTest, CompleteChangesEveryMatchRemoveOnlyTheFirst) {
  ASSERT_TRUE(list_.Add(Entry(QStringLiteral("a.bin"), QStringLiteral("/d"), 1, false)));
  ASSERT_TRUE(list_.Add(Entry(QStringLiteral("b.bin"), QStringLiteral("/d"), 2, false)));
  ASSERT_TRUE(list_.Add(Entry(QStringLiteral("a.bin"), QStringLiteral("/d"), 3, false)));
  ASSERT_TRUE(list_.SetComplete(QStringLiteral("/d/a.bin"), true));
  QList<DownloadListEntry> loaded = list_.Load(true);
  ASSERT_EQ(loaded.size(), 3);
  EXPECT_TRUE(loaded[0].complete);
  EXPECT_FALSE(loaded[1].complete);
  EXPECT_TRUE(loaded[2].complete);
  // Matching is exact and case-sensitive, so nothing matches and nothing changes.
  EXPECT_FALSE(list_.SetComplete(QStringLiteral("/d/A.bin"), false));  // exact, case-sensitive

  ASSERT_TRUE(list_.Remove(QStringLiteral("/d/a.bin")));
  loaded = list_.Load(true);
  ASSERT_EQ(loaded.size(), 2);
  // The first "a.bin" (size 1) is gone; the second (size 3) stays after "b.bin".
  EXPECT_EQ(loaded[0].size, 2);
  EXPECT_EQ(loaded[1].size, 3);
  EXPECT_FALSE(list_.Remove(QStringLiteral("/d/none.bin")));
}

// Load(false) gives only completed items.
TEST_F(DownloadListTest, OnlyTheFirstInstanceGetsUnfinishedItems) {
  ASSERT_TRUE(list_.Add(Entry(QStringLiteral("done.bin"), QStringLiteral("/d"), 1, true)));
  ASSERT_TRUE(list_.Add(Entry(QStringLiteral("part.bin"), QStringLiteral("/d"), 2, false)));
  EXPECT_EQ(list_.Load(true).size(), 2);
  const QList<DownloadListEntry> second = list_.Load(false);
  ASSERT_EQ(second.size(), 1);
  EXPECT_EQ(second[0].file_name, QStringLiteral("done.bin"));
}

TEST_F(DownloadListTest, ItemsWrittenByOthersAreRead) {
  // A file of the older writer: CRLF, GB2312, an unknown length as its low 32 bits.
  dir_.Write(QStringLiteral("DownLoad.xml"),
             kNewFile.left(kNewFile.indexOf("</DownLoad>")) +
                 codepage::FromUnicode(
                     QStringLiteral("<ITEM>\r\n<FileName>旧.exe</FileName>\r\n<FileDir>D:\\下载</FileDir>\r\n"
                                    "<Size>4294967295</Size>\r\n<Complete>1</Complete>\r\n<Quote></Quote>\r\n"
                                    "<DownUrl>http://x/旧.exe</DownUrl>\r\n</ITEM>\r\n</DownLoad>\r\n</CONFIG>\r\n"),
                     codepage::kGbk));
  const QList<DownloadListEntry> loaded = list_.Load(false);
  ASSERT_EQ(loaded.size(), 1);
  EXPECT_EQ(loaded[0].file_name, QStringLiteral("旧.exe"));
  EXPECT_EQ(loaded[0].folder, QStringLiteral("D:\\下载"));
  // 4294967295 is 2^32 − 1 and is read back as that positive size.
  EXPECT_EQ(loaded[0].size, 4294967295LL);
  EXPECT_EQ(loaded[0].url, QStringLiteral("http://x/旧.exe"));
}

// Cutting 30 bytes loses the closing tags, and the attribute quote in the inserted element is
// never closed before the items.
TEST_F(DownloadListTest, DamagedFileLoadsWhatItCanAndIsNeverOverwritten) {
  ASSERT_TRUE(list_.Add(Entry(QStringLiteral("one.bin"), QStringLiteral("/d"), 1, true)));
  ASSERT_TRUE(list_.Add(Entry(QStringLiteral("two.bin"), QStringLiteral("/d"), 2, false)));
  QByteArray damaged = FileBytes();
  damaged.chop(30);  // the end of the file is lost
  damaged.insert(damaged.indexOf("<ITEM>"), "<Broken attr='>\r\n");
  dir_.Write(QStringLiteral("DownLoad.xml"), damaged);

  const QList<DownloadListEntry> loaded = list_.Load(true);
  ASSERT_GE(loaded.size(), 1);
  EXPECT_EQ(loaded[0].file_name, QStringLiteral("one.bin"));

  // Changes to items it cannot read leave the file alone.
  EXPECT_FALSE(list_.SetComplete(QStringLiteral("/d/one.bin"), false));
  EXPECT_FALSE(list_.Remove(QStringLiteral("/d/one.bin")));
  // Both refused edits left the file byte for byte as it was.
  EXPECT_EQ(FileBytes(), damaged);

  // A new task starts a sound file; the damaged one is kept aside.
  ASSERT_TRUE(list_.Add(Entry(QStringLiteral("three.bin"), QStringLiteral("/d"), 3, false)));
  // Add moved the damaged file aside unchanged before writing the new one.
  QFile aside(KeptAsidePath(list_.Path()));
  ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
  EXPECT_EQ(aside.readAll(), damaged);
  const QList<DownloadListEntry> after = list_.Load(true);
  ASSERT_GE(after.size(), 2);
  // The new file keeps the readable item first and appends the new one last.
  EXPECT_EQ(after.first().file_name, QStringLiteral("one.bin"));
  EXPECT_EQ(after.last().file_name, QStringLiteral("three.bin"));
}

TEST_F(DownloadListTest, HugeFileIsNotReadWholeNorOverwritten) {
  QByteArray huge = kNewFile.left(kNewFile.indexOf("</DownLoad>"));
  // The padding alone is kMaxFileBytes, so the whole file is over the limit.
  huge += QByteArray(DownloadList::kMaxFileBytes, ' ');
  huge += "</DownLoad>\r\n</CONFIG>\r\n";
  dir_.Write(QStringLiteral("DownLoad.xml"), huge);
  // The file is too large to read, so Load gives nothing and SetComplete refuses to rewrite it.
  EXPECT_TRUE(list_.Load(true).isEmpty());
  EXPECT_FALSE(list_.SetComplete(QStringLiteral("/d/x"), true));
  EXPECT_EQ(QFileInfo(list_.Path()).size(), huge.size());
  ASSERT_TRUE(list_.Add(Entry(QStringLiteral("new.bin"), QStringLiteral("/d"), 3, false)));
  // Add moves the whole file aside and starts a new list holding only the new item.
  EXPECT_EQ(QFileInfo(KeptAsidePath(list_.Path())).size(), huge.size());
  EXPECT_EQ(list_.Load(true).size(), 1);
}

}  // namespace
