#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <memory>
#include <vector>

#include "DownloadTestUtil.h"
#include "FileServer.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "downloads/DownloadList.h"

namespace {

// A process killed in the middle of a download leaves its bytes and its
// DownLoad.xml item; the next process goes on from there, and the file is
// the source byte for byte.
TEST(ResumeProcessTest, KilledDownloadResumesInTheNextProcess) {
  constexpr qsizetype kSize = 4 * 1024 * 1024 + 5;
  constexpr qsizetype kPart = 1536 * 1024;
  TempDir dir;
  FileServer server;
  const QByteArray body = RandomBytes(kSize, 21);
  FileServer::Route stalling;
  stalling.body = body;
  stalling.stall_after = kPart;
  server.Set("/big.iso", stalling);
  const QString list_path = dir.Path(QStringLiteral("DownLoad.xml"));
  const QString file_path = dir.Path(QStringLiteral("big.iso"));
  const QStringList args = {list_path, server.Url(QStringLiteral("/big.iso")), dir.Path(), QStringLiteral("big.iso")};

  QProcess first;
  first.start(QStringLiteral(VELLO_DOWNLOADS_PEER), args);
  ASSERT_TRUE(first.waitForStarted());
  ASSERT_TRUE(WaitUntil([&] { return QFileInfo(file_path).size() == kPart; }, 20000));
  first.kill();
  ASSERT_TRUE(first.waitForFinished());
  ASSERT_EQ(first.exitStatus(), QProcess::CrashExit);
  EXPECT_FALSE(DownloadList(list_path).Load(true).value(0).complete);

  FileServer::Route whole;
  whole.body = body;
  server.Set("/big.iso", whole);
  QProcess second;
  second.start(QStringLiteral(VELLO_DOWNLOADS_PEER), args);
  ASSERT_TRUE(second.waitForFinished(30000));
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardOutput().toStdString();
  EXPECT_EQ(FileSha256(file_path), Sha256(body));
  const QList<FileServer::Request> requests = server.RequestsFor("/big.iso");
  ASSERT_EQ(requests.size(), 2);
  EXPECT_EQ(requests[1].headers.value("range"), "bytes=" + QByteArray::number(kPart) + '-' + QByteArray::number(kSize - 1));
  const QList<DownloadListEntry> listed = DownloadList(list_path).Load(true);
  ASSERT_EQ(listed.size(), 1);
  EXPECT_TRUE(listed[0].complete);
}

// Processes adding tasks at the same time lose none of them: every change
// is made under the file's lock on what the file holds by then.
TEST(ResumeProcessTest, ProcessesAddingAtOnceLoseNoItem) {
  constexpr int kProcesses = 3;
  constexpr int kEach = 30;
  TempDir dir;
  const QString list_path = dir.Path(QStringLiteral("DownLoad.xml"));
  std::vector<std::unique_ptr<QProcess>> peers;
  for (int p = 0; p < kProcesses; ++p) {
    peers.push_back(std::make_unique<QProcess>());
    peers.back()->start(QStringLiteral(VELLO_DOWNLOADS_PEER),
                        {QStringLiteral("add"), list_path, QString::number(kEach), QStringLiteral("p%1").arg(p)});
  }
  for (auto& peer : peers) {
    ASSERT_TRUE(peer->waitForFinished(60000));
    EXPECT_EQ(peer->exitCode(), 0);
  }
  const QList<DownloadListEntry> listed = DownloadList(list_path).Load(true);
  EXPECT_EQ(listed.size(), kProcesses * kEach);
  QSet<QString> names;
  for (const DownloadListEntry& entry : listed) names.insert(entry.file_name);
  EXPECT_EQ(names.size(), kProcesses * kEach);
}

}  // namespace
