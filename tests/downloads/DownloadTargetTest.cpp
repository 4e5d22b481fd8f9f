/*
 * Checks download_target::Check, which validates a folder and file name and returns either an
 * empty string or the message to show, and DownloadFolderHistory, which keeps a default folder
 * plus at most six earlier ones. The Check cases run inside a TempDir holding a plain file named
 * a-file, so a folder beneath it cannot be made. The last Check case is accepted, and the test
 * then verifies that its nested folder was actually created.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "DownloadTestUtil.h"
#include "TempDir.h"
#include "downloads/DownloadTarget.h"

namespace {

// An empty message means Check accepts the pair.
struct CheckCase {
  QString folder;  // under the test's folder unless absolute or empty
  QString name;
  QString message;
};

TEST(DownloadTargetTest, ChecksOfTheDialog) {
  TempDir dir;
  dir.Write(QStringLiteral("a-file"), "x");
  const CheckCase cases[] = {
      {QString(), QStringLiteral("a.zip"), QStringLiteral("文件路径不能为空!")},
      {QStringLiteral("  "), QStringLiteral("a.zip"), QStringLiteral("文件路径不能为空!")},
      {QStringLiteral("dl"), QString(), QStringLiteral("文件名不能为空!")},
      {QStringLiteral("dl"), QStringLiteral("../a.zip"), QStringLiteral("文件名称非法!")},
      {QStringLiteral("dl"), QStringLiteral("a\nb.zip"), QStringLiteral("文件名称非法!")},
      {QStringLiteral("dl"), QStringLiteral("CON"), QStringLiteral("文件名称非法!")},
      {QStringLiteral("a-file/sub"), QStringLiteral("a.zip"), QStringLiteral("文件路径不能创建,请重新输入")},
      {QStringLiteral("relative/only"), QStringLiteral("a.zip"), QStringLiteral("文件路径不能创建,请重新输入")},
      {QStringLiteral("新建/下载/深"), QStringLiteral("报告 2024.pdf"), QString()},
  };
  for (const CheckCase& c : cases) {
    // Blank folders and ones starting with "relative" go to Check exactly as written, so relative
    // paths reach it unchanged and must be refused; every other folder is made absolute under the
    // temp folder.
    const QString folder = c.folder.trimmed().isEmpty() || c.folder.startsWith(u"relative")
                               ? c.folder
                               : dir.Path(c.folder);
    EXPECT_EQ(download_target::Check(folder, c.name), c.message) << c.folder.toStdString() << " " << c.name.toStdString();
  }
  // The accepted case created all three nested levels, not merely approved them.
  EXPECT_TRUE(QFileInfo(dir.Path(QStringLiteral("新建/下载/深"))).isDir());
}

// One step: apply confirm, or Clear when it is null, then expect this default folder and this
// earlier list.
struct HistoryStep {
  const char* confirm;  // nullptr: clear
  const char* default_folder;
  QStringList earlier;
};

// Traced: with /d0 as default, confirming /d1 moves /d0 into earlier; confirming /d0, already
// listed, changes nothing; once six earlier folders exist, /d7 replaces the last one (/d5) instead
// of growing the list; Clear empties earlier but keeps /d7 as the default.
TEST(DownloadTargetTest, FolderHistory) {
  DownloadFolderHistory history{QStringLiteral("/d0"), {}, false};
  const HistoryStep steps[] = {
      {"/d1", "/d1", {"/d0"}},
      {"/d0", "/d1", {"/d0"}},  // in the list already: nothing changes
      {"/d2", "/d2", {"/d0", "/d1"}},
      {"/d3", "/d3", {"/d0", "/d1", "/d2"}},
      {"/d4", "/d4", {"/d0", "/d1", "/d2", "/d3"}},
      {"/d5", "/d5", {"/d0", "/d1", "/d2", "/d3", "/d4"}},
      {"/d6", "/d6", {"/d0", "/d1", "/d2", "/d3", "/d4", "/d5"}},
      // The 7th new folder takes the sixth place; the count stays 6.
      {"/d7", "/d7", {"/d0", "/d1", "/d2", "/d3", "/d4", "/d6"}},
      {nullptr, "/d7", {}},
      {"/d8", "/d8", {"/d7"}},
  };
  for (const HistoryStep& step : steps) {
    if (step.confirm)
      history.Confirm(QString::fromUtf8(step.confirm));
    else
      history.Clear();
    EXPECT_EQ(history.default_folder, QString::fromUtf8(step.default_folder));
    EXPECT_EQ(history.earlier, step.earlier) << (step.confirm ? step.confirm : "clear");
  }
  // confirmed starts false here and must be true by the end of the steps.
  EXPECT_TRUE(history.confirmed);
  // Entries puts the default first, then the earlier folders, then the clear-history item last.
  EXPECT_EQ(history.Entries(), (QStringList{"/d8", "/d7", QStringLiteral("删除下载历史记录...")}));
}

// Empty strings and an earlier entry equal to the default are dropped, and the rest keep their
// order.
TEST(DownloadTargetTest, EntriesSkipTheDefaultAmongTheEarlier) {
  const DownloadFolderHistory history{QStringLiteral("/a"), {"/b", "/a", "", "/c"}, true};
  EXPECT_EQ(history.Entries(), (QStringList{"/a", "/b", "/c", QStringLiteral("删除下载历史记录...")}));
}

}  // namespace
