/*
 * Drives DownloadTask end to end against FileServer and TlsServer on loopback: fresh downloads,
 * pause and resume against servers that treat Range differently, aborts, bodies with and without a
 * length, redirects, HTTPS, HTTP errors, queued progress, redownload, files beyond 4 GiB, and disk
 * errors. Each test gets its own temp folder, server, DownloadList file and DownloadActivity from
 * the fixture, and the tasks save file.bin into that folder. Results are judged by the SHA-256 of
 * the file against the served bytes, by the task's status line, by the requests the server
 * recorded and by what the list file holds.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include "DownloadTestUtil.h"
#include "FileServer.h"
#include "TempDir.h"
#include "TlsServer.h"
#include "WaitUntil.h"
#include "downloads/DownloadActivity.h"
#include "downloads/DownloadList.h"
#include "downloads/DownloadTask.h"

using namespace std::chrono_literals;

namespace {

// Milliseconds each wait may take; QDeadlineTimer also reads it as milliseconds.
constexpr int kWait = 20000;
// 3 MiB plus 123 is 3,145,851 bytes, so kHalf is 1,572,925; the size is not a multiple of 4, so
// RandomBytes also fills a 3-byte tail.
constexpr qsizetype kSize = 3 * 1024 * 1024 + 123;
constexpr qsizetype kHalf = kSize / 2;

class DownloadTaskTest : public ::testing::Test {
 protected:
  // Builds a request for path on this fixture's server, with a fixed referer, saving name into the
  // temp folder.
  DownloadRequest Request(const QByteArray& path, const QString& name = QStringLiteral("file.bin")) const {
    DownloadRequest request;
    request.url = QUrl(server_.Url(QString::fromLatin1(path)));
    request.referer = QStringLiteral("http://127.0.0.1/page.html");
    request.folder = dir_.Path();
    request.file_name = name;
    return request;
  }
  std::unique_ptr<DownloadTask> NewTask(const QByteArray& path) {
    // Every task made here shares the fixture's list file and activity object.
    return std::make_unique<DownloadTask>(Request(path), list_.Path(), &activity_);
  }
  FileServer::Route Serving(const QByteArray& body) const {
    FileServer::Route route;
    route.body = body;
    return route;
  }
  // A missing file reads as size 0 and hashes to an empty string.
  qint64 FileSize() const { return QFileInfo(dir_.Path(QStringLiteral("file.bin"))).size(); }
  QByteArray FileHash() const { return FileSha256(dir_.Path(QStringLiteral("file.bin"))); }
  // Ended is wider than Done: it is also true for tasks that failed or stopped paused.
  static bool Done(const DownloadTask& task) { return task.IsCompleted(); }
  static bool Ended(const DownloadTask& task) { return !task.IsRunning(); }

  // Runs until half the body is on disk behind a server that then holds
  // the connection open, and pauses there.
  void PauseAtHalf(DownloadTask& task, const QByteArray& body) {
    // The server sends exactly kHalf bytes and then holds the connection, so the file size settles
    // at kHalf and cannot pass it before the pause.
    FileServer::Route stalling = Serving(body);
    stalling.stall_after = kHalf;
    server_.Set("/file", stalling);
    task.Start();
    ASSERT_TRUE(WaitUntil([&] { return FileSize() == kHalf; }, kWait));
    // The asserts require the pause to take effect synchronously, while the connection is still
    // held open.
    task.TogglePause();
    ASSERT_TRUE(task.IsPaused());
    ASSERT_FALSE(task.IsRunning());
  }

  TempDir dir_;
  FileServer server_;
  // list_ must stay declared after dir_, because its initializer calls dir_.Path().
  DownloadList list_{dir_.Path(QStringLiteral("DownLoad.xml"))};
  DownloadActivity activity_;
};

TEST_F(DownloadTaskTest, FreshDownloadCarriesTheSessionAndCompletes) {
  const QByteArray body = RandomBytes(kSize);
  server_.Set("/file", Serving(body));
  DownloadRequest request = Request("/file");
  request.user_agent = "VelloTest/1.0";
  QNetworkCookie cookie("session", "s3cret");
  cookie.setDomain(QStringLiteral("127.0.0.1"));
  QNetworkCookie other("elsewhere", "no");
  other.setDomain(QStringLiteral("other.example"));
  request.cookies = {cookie, other};
  DownloadTask task(request, list_.Path(), &activity_);
  QSignalSpy finished(&task, &DownloadTask::Finished);
  QSignalSpy animation(&activity_, &DownloadActivity::AnyActiveChanged);
  task.Start();
  // Activity turns on synchronously inside Start.
  EXPECT_TRUE(activity_.AnyActive());
  ASSERT_TRUE(WaitUntil([&] { return Done(task); }, kWait)) << task.StatusLine().toStdString();

  EXPECT_EQ(FileHash(), Sha256(body));
  EXPECT_EQ(finished.size(), 1);
  EXPECT_EQ(task.StatusLine(), QStringLiteral("完成  大小: 3.00MB"));
  EXPECT_EQ(task.Percent(), 100);
  EXPECT_FALSE(activity_.AnyActive());
  // Two changes: on at Start and off at completion.
  EXPECT_EQ(animation.size(), 2);

  const QList<FileServer::Request> requests = server_.RequestsFor("/file");
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].headers.value("referer"), "http://127.0.0.1/page.html");
  EXPECT_EQ(requests[0].headers.value("cookie"), "session=s3cret");
  EXPECT_EQ(requests[0].headers.value("user-agent"), "VelloTest/1.0");
  // A fresh download asks for the whole file, with no Range header.
  EXPECT_FALSE(requests[0].headers.contains("range"));

  // Exactly one list entry, complete, with the full size and the task's path.
  const QList<DownloadListEntry> listed = list_.Load(true);
  ASSERT_EQ(listed.size(), 1);
  EXPECT_EQ(listed[0].size, kSize);
  EXPECT_TRUE(listed[0].complete);
  EXPECT_EQ(listed[0].FullPath(), task.FullPath());
}

// Pause, then resume against servers that answer the range request in the
// ways servers do; the file must end equal to the source every time.
struct ResumeCase {
  // honour_range false makes the server answer 200 with the whole body; range_from_zero makes it
  // answer 206 from offset 0 whatever was asked; requests counts every request for /file,
  // including the first, paused run.
  const char* name;
  bool honour_range;
  bool range_from_zero;
  bool file_changed;  // the server has a longer file by now
  int requests;
};

class DownloadResumeTest : public DownloadTaskTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(DownloadResumeTest, PausedTaskResumesToTheServersBytes) {
  const QByteArray body = RandomBytes(kSize, 11);
  auto task = NewTask("/file");
  PauseAtHalf(*task, body);
  EXPECT_TRUE(task->StatusLine().startsWith(QStringLiteral("暂停中... ("))) << task->StatusLine().toStdString();
  EXPECT_FALSE(activity_.AnyActive());

  // The changed file is 4,096 bytes longer and uses another seed, so the half already on disk no
  // longer matches it.
  const QByteArray now = GetParam().file_changed ? RandomBytes(kSize + 4096, 99) : body;
  FileServer::Route resumed = Serving(now);
  resumed.honour_range = GetParam().honour_range;
  resumed.range_from_zero = GetParam().range_from_zero;
  server_.Set("/file", resumed);
  task->TogglePause();
  ASSERT_TRUE(WaitUntil([&] { return Done(*task); }, kWait)) << task->StatusLine().toStdString();
  EXPECT_EQ(FileHash(), Sha256(now));
  // The length follows the server's current file, for example kSize + 4096 in FileChanged.
  EXPECT_EQ(task->TotalLength(), now.size());

  const QList<FileServer::Request> requests = server_.RequestsFor("/file");
  ASSERT_EQ(requests.size(), GetParam().requests);
  // The first request after the pause asks for kHalf through kSize - 1, based on the length
  // learned in the first run, whatever the server then does.
  EXPECT_EQ(requests[1].headers.value("range"), "bytes=" + QByteArray::number(kHalf) + '-' + QByteArray::number(kSize - 1));
  EXPECT_EQ(requests[1].headers.value("referer"), "http://127.0.0.1/page.html");
  // Added once, by the first run.
  EXPECT_EQ(list_.Load(true).size(), 1);
}

// Range and IgnoresRange finish on their second request; RangeFromElsewhere and FileChanged need a
// third one.
INSTANTIATE_TEST_SUITE_P(Servers, DownloadResumeTest,
                         ::testing::Values(ResumeCase{"Range", true, false, false, 2},
                                           // 200 with the whole body: start again from zero, not append.
                                           ResumeCase{"IgnoresRange", false, false, false, 2},
                                           // 206 from another offset: ask again for the whole file.
                                           ResumeCase{"RangeFromElsewhere", true, true, false, 3},
                                           // Another length: these bytes belong to another file.
                                           ResumeCase{"FileChanged", true, false, true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pausing aborts the request rather than waiting for the server; deleting a
// running task does the same without waiting at all, and its worker ends.
TEST_F(DownloadTaskTest, PauseAndDeleteAbortTheRequest) {
  const QByteArray body = RandomBytes(kSize, 30);
  auto task = NewTask("/file");
  PauseAtHalf(*task, body);
  // The server sees the connection close even though it was stalling, so the pause aborted the
  // request.
  EXPECT_TRUE(WaitUntil([&] { return server_.OpenConnections() == 0; }, kWait));

  FileServer::Route stalling = Serving(body);
  stalling.stall_after = 1000;  // of this answer, which starts at kHalf
  server_.Set("/file", stalling);
  task->Start();
  // Start on a paused task resumes from kHalf, which is why the size reaches kHalf + 1000.
  ASSERT_TRUE(WaitUntil([&] { return FileSize() == kHalf + 1000; }, kWait));
  EXPECT_EQ(server_.OpenConnections(), 1);
  EXPECT_TRUE(activity_.AnyActive());
  // Destroying the running task must clear activity at once and leave the 1000 bytes already
  // written.
  task.reset();
  EXPECT_FALSE(activity_.AnyActive());
  EXPECT_TRUE(WaitUntil([&] { return server_.OpenConnections() == 0; }, kWait));
  EXPECT_EQ(FileSize(), kHalf + 1000);
}

// The pause comes before the run's first signal reaches the task (the
// user-interface thread was busy): the task still knows the file's length
// and resumes instead of starting again.
TEST_F(DownloadTaskTest, PauseBeforeAnySignalStillResumes) {
  const QByteArray body = RandomBytes(kSize, 32);
  FileServer::Route stalling = Serving(body);
  stalling.stall_after = kHalf;
  server_.Set("/file", stalling);
  auto task = NewTask("/file");
  task->Start();
  QDeadlineTimer deadline(kWait);
  while (FileSize() < kHalf && !deadline.hasExpired()) QThread::msleep(5);  // no event loop here
  // Exact equality holds because the server stalls at kHalf.
  ASSERT_EQ(FileSize(), kHalf);
  task->TogglePause();
  // Traced: 1,572,925 / 1,048,576 gives 1.50 MB and 3,145,851 / 1,048,576 gives 3.00 MB, so the
  // length is known without any processed signal.
  EXPECT_EQ(task->StatusLine(), QStringLiteral("暂停中... (1.50MB/3.00MB)"));

  server_.Set("/file", Serving(body));
  task->TogglePause();
  ASSERT_TRUE(WaitUntil([&] { return Done(*task); }, kWait)) << task->StatusLine().toStdString();
  EXPECT_EQ(FileHash(), Sha256(body));
  // value(1) is the second request, or a default one if it never came.
  EXPECT_EQ(server_.RequestsFor("/file").value(1).headers.value("range"),
            "bytes=" + QByteArray::number(kHalf) + '-' + QByteArray::number(kSize - 1));
}

TEST_F(DownloadTaskTest, ShortBodyStaysUnfinishedAndResumable) {
  const QByteArray body = RandomBytes(kSize, 12);
  FileServer::Route cut = Serving(body);
  // The server sends only the first kHalf bytes of the body.
  cut.stop_after = kHalf;
  server_.Set("/file", cut);
  auto task = NewTask("/file");
  task->Start();
  ASSERT_TRUE(WaitUntil([&] { return Ended(*task); }, kWait));
  EXPECT_FALSE(task->IsCompleted());
  // A cut-short body leaves the task paused rather than complete, with the interrupted status line
  // and an incomplete list entry, so Start can continue it.
  EXPECT_TRUE(task->IsPaused());
  EXPECT_EQ(FileSize(), kHalf);
  EXPECT_TRUE(task->StatusLine().startsWith(QStringLiteral("已中断"))) << task->StatusLine().toStdString();
  EXPECT_FALSE(list_.Load(true).value(0).complete);

  server_.Set("/file", Serving(body));
  task->Start();
  ASSERT_TRUE(WaitUntil([&] { return Done(*task); }, kWait)) << task->StatusLine().toStdString();
  EXPECT_EQ(FileHash(), Sha256(body));
  EXPECT_TRUE(list_.Load(true).value(0).complete);
}

struct BodyCase {
  const char* name;
  qsizetype size;
  bool send_length;
  // The status line expected once the task completes.
  const char* status;
};

class DownloadBodyTest : public DownloadTaskTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(DownloadBodyTest, CompletesWithTheSizeOnDisk) {
  const QByteArray body = RandomBytes(GetParam().size, 13);
  FileServer::Route route = Serving(body);
  route.send_length = GetParam().send_length;
  server_.Set("/file", route);
  auto task = NewTask("/file");
  task->Start();
  ASSERT_TRUE(WaitUntil([&] { return Done(*task); }, kWait)) << task->StatusLine().toStdString();
  EXPECT_EQ(FileHash(), Sha256(body));
  // 50,000 / 1,024 gives 48.83 KB and 1,000 / 1,024 gives 0.98 KB; without a length, completion
  // can only come from the server closing the connection.
  EXPECT_EQ(task->StatusLine(), QString::fromUtf8(GetParam().status));
  EXPECT_EQ(task->TotalLength(), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Bodies, DownloadBodyTest,
                         ::testing::Values(BodyCase{"Empty", 0, true, "完成  大小: 0.00KB"},
                                           BodyCase{"Small", 50000, true, "完成  大小: 48.83KB"},
                                           BodyCase{"NoLength", 2 * 1048576, false, "完成  大小: 2.00MB"},
                                           BodyCase{"SmallNoLength", 1000, false, "完成  大小: 0.98KB"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadTaskTest, FollowsRedirects) {
  const QByteArray body = RandomBytes(100000, 14);
  server_.Set("/file", Serving(body));
  FileServer::Route moved;
  moved.status = 302;
  // The Location header carries an absolute URL on the same server.
  moved.location = server_.Url(QStringLiteral("/file")).toLatin1();
  server_.Set("/moved", moved);
  // This task is built without an activity object.
  auto task = std::make_unique<DownloadTask>(Request("/moved"), list_.Path());
  task->Start();
  ASSERT_TRUE(WaitUntil([&] { return Done(*task); }, kWait)) << task->StatusLine().toStdString();
  EXPECT_EQ(FileHash(), Sha256(body));
}

TEST_F(DownloadTaskTest, DownloadsOverHttps) {
  const QByteArray body = RandomBytes(500000, 33);
  TlsServer server(body);
  // Kept alive for the whole test so the test certificate stays trusted during the download.
  const TrustTestCertificate trust;
  DownloadRequest request = Request("/file");
  request.url = QUrl(server.Url(QStringLiteral("/file")));
  DownloadTask task(request, list_.Path());
  task.Start();
  ASSERT_TRUE(WaitUntil([&] { return Done(task); }, kWait)) << task.StatusLine().toStdString();
  EXPECT_EQ(FileHash(), Sha256(body));
}

TEST_F(DownloadTaskTest, ServerErrorIsNotSavedAsTheFile) {
  auto task = NewTask("/missing");
  task->Start();
  ASSERT_TRUE(WaitUntil([&] { return Ended(*task); }, kWait));
  EXPECT_FALSE(task->IsCompleted());
  EXPECT_EQ(task->StatusLine(), QStringLiteral("下载失败: 服务器返回 404"));
  // The 404 body is not saved: the file is absent or empty, and no list entry is added.
  EXPECT_EQ(FileSize(), 0);
  EXPECT_TRUE(list_.Load(true).isEmpty());
}

TEST_F(DownloadTaskTest, ProgressArrivesOncePerSecondAsQueuedSignals) {
  const QByteArray body = RandomBytes(kSize, 15);
  FileServer::Route slow = Serving(body);
  // 16 KiB every 20 ms is about 800 KB/s, so 3 MB takes roughly four seconds and progress lines
  // have time to arrive.
  slow.trickle_ms = 20;
  server_.Set("/file", slow);
  auto task = NewTask("/file");
  task->Start();
  // Waits for a speed line while some bytes have already been received.
  ASSERT_TRUE(WaitUntil([&] { return task->StatusLine().startsWith(QStringLiteral("速度:")) && task->Received() > 0; },
                        kWait));
  EXPECT_TRUE(task->StatusLine().endsWith(QStringLiteral("MB/3.00MB)"))) << task->StatusLine().toStdString();
  EXPECT_TRUE(task->IsActive());
  // Stop is given a 1000 ms limit and must have ended the run by the time it returns.
  task->Stop(1000ms);
  EXPECT_FALSE(task->IsRunning());
  // No byte lands after Stop.
  const qint64 stopped_at = FileSize();
  // Spins the event loop for 200 ms to catch any write that lands late.
  QTest::qWait(200);
  EXPECT_EQ(FileSize(), stopped_at);
}

TEST_F(DownloadTaskTest, RedownloadReplacesACompleteFile) {
  const QByteArray first = RandomBytes(200000, 16);
  server_.Set("/file", Serving(first));
  auto task = NewTask("/file");
  task->Start();
  ASSERT_TRUE(WaitUntil([&] { return Done(*task); }, kWait));
  const QByteArray second = RandomBytes(300000, 17);
  server_.Set("/file", Serving(second));
  // Redownload clears completion synchronously and fetches again without a range; the list still
  // holds a single entry.
  task->Redownload();
  EXPECT_FALSE(task->IsCompleted());
  ASSERT_TRUE(WaitUntil([&] { return Done(*task); }, kWait)) << task->StatusLine().toStdString();
  EXPECT_EQ(FileHash(), Sha256(second));
  EXPECT_FALSE(server_.RequestsFor("/file").last().headers.contains("range"));
  const QList<DownloadListEntry> listed = list_.Load(true);
  ASSERT_EQ(listed.size(), 1);
  EXPECT_TRUE(listed[0].complete);
}

// A task of DownLoad.xml for a file beyond 4 GiB resumes with 64-bit
// offsets (sparse files keep this cheap).
TEST_F(DownloadTaskTest, ResumesAFileBeyondFourGigabytes) {
  // 5 GiB + 77 bytes, with 1 MiB missing; resize makes both files sparse.
  constexpr qint64 kBig = 5LL * 1024 * 1024 * 1024 + 77;
  constexpr qint64 kPresent = kBig - 1048576;
  const QString source = dir_.Path(QStringLiteral("source.bin"));
  {
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(kBig));
    QFile partial(dir_.Path(QStringLiteral("file.bin")));
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    ASSERT_TRUE(partial.resize(kPresent));
  }
  FileServer::Route route;
  // A file route with no trickle is sent through sendfile.
  route.file = source;
  server_.Set("/big", route);
  const DownloadListEntry entry{QStringLiteral("file.bin"), dir_.Path(), kBig, false, QString(),
                                server_.Url(QStringLiteral("/big"))};
  ASSERT_TRUE(list_.Add(entry));
  std::unique_ptr<DownloadTask> task(DownloadTask::FromList(entry, list_.Path()));
  // kPresent is 5,119 MiB + 77 bytes and kBig is 5,120 MiB + 77 bytes, which show as 5119.00 and
  // 5120.00 MB.
  EXPECT_EQ(task->StatusLine(), QStringLiteral("暂停中... (5119.00MB/5120.00MB)"));
  task->Start();
  ASSERT_TRUE(WaitUntil([&] { return Done(*task); }, kWait)) << task->StatusLine().toStdString();
  // Because the task starts from the list entry, even its first request carries a range from
  // kPresent.
  EXPECT_EQ(server_.RequestsFor("/big").value(0).headers.value("range"),
            "bytes=" + QByteArray::number(kPresent) + '-' + QByteArray::number(kBig - 1));
  EXPECT_EQ(FileSize(), kBig);
  EXPECT_EQ(task->StatusLine(), QStringLiteral("完成  大小: 5120.00MB"));
  EXPECT_TRUE(list_.Load(true).value(0).complete);
}

// Disk problems stop the task with a line that says what happened; the
// bytes it had stay, and the task can go on once the problem is gone.
TEST_F(DownloadTaskTest, FolderThatVanishedStopsTheTask) {
  const QByteArray body = RandomBytes(kSize, 18);
  QDir(dir_.Path()).mkdir(QStringLiteral("sub"));
  DownloadRequest request = Request("/file");
  request.folder = dir_.Path(QStringLiteral("sub"));
  // Built with an empty list path.
  DownloadTask task(request, QString());
  FileServer::Route stalling = Serving(body);
  stalling.stall_after = kHalf;
  server_.Set("/file", stalling);
  task.Start();
  ASSERT_TRUE(WaitUntil([&] { return QFileInfo(task.FullPath()).size() == kHalf; }, kWait));
  // The folder goes away while the server is still holding the connection, yet the task must end
  // by itself with the missing-folder line.
  ASSERT_TRUE(QDir(request.folder).removeRecursively());
  ASSERT_TRUE(WaitUntil([&] { return Ended(task); }, kWait));
  EXPECT_EQ(task.StatusLine(), QStringLiteral("保存失败: 文件夹不存在"));
  // It stays paused, so it can be resumed once the folder exists again.
  EXPECT_TRUE(task.IsPaused());
  // Starting again into the missing folder says the same.
  task.Start();
  ASSERT_TRUE(WaitUntil([&] { return Ended(task); }, kWait));
  EXPECT_EQ(task.StatusLine(), QStringLiteral("保存失败: 文件夹不存在"));
}

TEST_F(DownloadTaskTest, FileRemovedWhileDownloadingIsNotReportedComplete) {
  FileServer::Route slow = Serving(RandomBytes(kSize, 31));
  slow.trickle_ms = 5;
  server_.Set("/file", slow);
  auto task = NewTask("/file");
  task->Start();
  ASSERT_TRUE(WaitUntil([&] { return FileSize() > 0; }, kWait));
  // Removed mid-transfer while the server trickles 16 KiB every 5 ms.
  ASSERT_TRUE(QFile::remove(task->FullPath()));
  ASSERT_TRUE(WaitUntil([&] { return Ended(*task); }, kWait));
  EXPECT_FALSE(task->IsCompleted());
  EXPECT_EQ(task->StatusLine(), QStringLiteral("保存失败: 文件已被删除"));
}

TEST_F(DownloadTaskTest, FullDiskStopsTheTask) {
  if (!QFileInfo::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
  server_.Set("/file", Serving(RandomBytes(kSize, 19)));
  // file.bin is a link to /dev/full, so every write fails for lack of space.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), dir_.Path(QStringLiteral("file.bin"))));
  auto task = NewTask("/file");
  task->Start();
  ASSERT_TRUE(WaitUntil([&] { return Ended(*task); }, kWait));
  EXPECT_EQ(task->StatusLine(), QStringLiteral("保存失败: 磁盘空间不足"));
  EXPECT_FALSE(task->IsCompleted());
}

TEST_F(DownloadTaskTest, ReadOnlyFileStopsTheTaskAndKeepsItsBytes) {
  const QByteArray body = RandomBytes(kSize, 20);
  auto task = NewTask("/file");
  PauseAtHalf(*task, body);
  const QString path = task->FullPath();
  QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  // The superuser writes read-only files: make it immutable instead.
  const bool immutable = QFile(path).open(QIODevice::Append) &&
                         QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
  // Removes the immutable flag when the test ends, so the file does not stay locked.
  const auto release = qScopeGuard([&] {
    if (immutable) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
  });
  // Still writable, for example as superuser without chattr: the case cannot be set up, so it is
  // skipped.
  if (QFile(path).open(QIODevice::Append)) GTEST_SKIP() << "no way to make a file read-only for this user";
  server_.Set("/file", Serving(body));
  task->Start();
  ASSERT_TRUE(WaitUntil([&] { return Ended(*task); }, kWait));
  EXPECT_EQ(task->StatusLine(), QStringLiteral("保存失败: 文件不可写"));
  // The failed start leaves the half already on disk as it was.
  EXPECT_EQ(FileSize(), kHalf);
}

}  // namespace
