/*
 * Tests HttpFetchToFile against a loopback FileServer and a TlsServer, checking the written file
 * by SHA-256 and the callbacks the fetch makes on a recording observer. Each test gets a fresh
 * temporary folder and server from the fixture, and the target is always skin.zip in that folder.
 * The failure cases vary the status, an early close and a cancel, and each must leave no file
 * behind and no OnDone call.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QThread>

#include "DownloadTestUtil.h"
#include "FileServer.h"
#include "TempDir.h"
#include "TlsServer.h"
#include "downloads/FetchObserver.h"
#include "downloads/HttpFetchToFile.h"

namespace {

// Records every callback for comparison; begun_length starts at -2, a length no test expects, so a
// missing OnBegin shows up as a mismatch.
class RecordingObserver : public FetchObserver {
 public:
  void OnStatus(int code) override { statuses.append(code); }
  void OnBegin(const QString& path, qint64 length) override {
    begun_path = path;
    begun_length = length;
  }
  bool OnProgress(bool failed, qint64 bytes, qint64 total) override {
    if (failed) ++failures;
    last_bytes = bytes;
    last_total = total;
    ++progress_calls;
    // Returning true cancels the fetch; with cancel_after at -1 it never does, and with 1 the
    // first report of any bytes cancels it.
    return cancel_after >= 0 && bytes >= cancel_after;
  }
  void OnDone() override { ++done; }

  QList<int> statuses;
  QString begun_path;
  qint64 begun_length = -2;
  qint64 last_bytes = 0;
  qint64 last_total = 0;
  int progress_calls = 0;
  int failures = 0;
  int done = 0;
  qint64 cancel_after = -1;
};

class HttpFetchTest : public ::testing::Test {
 protected:
  QString Target() const { return dir_.Path(QStringLiteral("skin.zip")); }
  // Only the existing-file test passes kNewOnly; every other fetch uses the default.
  int Fetch(const QString& path, RecordingObserver* observer, FetchCreation creation = FetchCreation::kReplace) {
    return HttpFetchToFile(QUrl(server_.Url(path)), Target(), creation, observer);
  }
  TempDir dir_;
  FileServer server_;
};

TEST_F(HttpFetchTest, FetchesIntoTheFileOnTheAddressPort) {
  const QByteArray body = RandomBytes(1500000, 3);
  FileServer::Route route;
  route.body = body;
  server_.Set("/pkg/skin.zip", route);
  RecordingObserver observer;
  ASSERT_EQ(Fetch(QStringLiteral("/pkg/skin.zip"), &observer), 0);
  EXPECT_EQ(FileSha256(Target()), Sha256(body));
  EXPECT_EQ(observer.statuses, QList<int>{200});
  EXPECT_EQ(observer.begun_path, QStringLiteral("/pkg/skin.zip"));
  EXPECT_EQ(observer.begun_length, body.size());
  EXPECT_EQ(observer.last_bytes, body.size());
  EXPECT_EQ(observer.last_total, body.size());
  EXPECT_GE(observer.progress_calls, 1);
  EXPECT_EQ(observer.done, 1);
  // The fetch must send this fixed agent string, looked up by its lower-case name.
  EXPECT_EQ(server_.RequestsFor("/pkg/skin.zip").value(0).headers.value("user-agent"), "MyDownLoad");
}

struct FailureCase {
  const char* name;
  int status;
  qint64 stop_after;
  qint64 cancel_after;
  QList<int> statuses;
};

// Each case runs the same test body with its own status, cut-off and cancel point.
class HttpFetchFailureTest : public HttpFetchTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HttpFetchFailureTest, FailsAndLeavesNoFile) {
  FileServer::Route route;
  route.body = RandomBytes(2000000, 4);
  route.status = GetParam().status;
  route.stop_after = GetParam().stop_after;
  server_.Set("/f", route);
  RecordingObserver observer;
  observer.cancel_after = GetParam().cancel_after;
  EXPECT_NE(Fetch(QStringLiteral("/f"), &observer), 0);
  EXPECT_FALSE(QFileInfo::exists(Target()));
  EXPECT_EQ(observer.statuses, GetParam().statuses);
  EXPECT_EQ(observer.done, 0);
}

// Every failure ends with a reported 500 after whatever the server sent: 404 then 500, or 200 then
// 500 when the 2000000-byte body is cut at 1000000 bytes or cancelled at the first progress
// report. The lambda names each case in the test output.
INSTANTIATE_TEST_SUITE_P(Failures, HttpFetchFailureTest,
                         ::testing::Values(FailureCase{"NotFound", 404, -1, -1, {404, 500}},
                                           FailureCase{"ShortBody", 200, 1000000, -1, {200, 500}},
                                           FailureCase{"Cancelled", 200, -1, 1, {200, 500}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpFetchTest, NoServerAndNewOnlyOnAnExistingFile) {
  RecordingObserver refused;
  // Nothing listens on loopback port 1, so with no HTTP answer the observer sees only 500.
  EXPECT_NE(HttpFetchToFile(QUrl(QStringLiteral("http://127.0.0.1:1/x")), Target(), FetchCreation::kReplace, &refused), 0);
  EXPECT_EQ(refused.statuses, QList<int>{500});

  FileServer::Route route;
  route.body = "new";
  server_.Set("/f", route);
  dir_.Write(QStringLiteral("skin.zip"), "old");
  RecordingObserver observer;
  // With kNewOnly an existing target must make the fetch fail and keep its "old" content.
  EXPECT_NE(Fetch(QStringLiteral("/f"), &observer, FetchCreation::kNewOnly), 0);
  EXPECT_EQ(dir_.Read(QStringLiteral("skin.zip")), "old");
}

TEST_F(HttpFetchTest, RunsOnAThreadWithoutAnEventLoop) {
  FileServer::Route route;
  route.body = RandomBytes(300000, 5);
  server_.Set("/f", route);
  RecordingObserver observer;
  int result = -1;
  // QThread::create runs the lambda without starting an event loop on that thread; the wait bounds
  // the fetch at 20 seconds.
  std::unique_ptr<QThread> thread(QThread::create([&] { result = Fetch(QStringLiteral("/f"), &observer); }));
  thread->start();
  ASSERT_TRUE(thread->wait(20000));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(FileSha256(Target()), Sha256(route.body));
}

TEST_F(HttpFetchTest, FetchesOverHttps) {
  const QByteArray body = RandomBytes(700000, 6);
  TlsServer server(body);
  // While this object lives, the fetch trusts the self-signed fixture certificate through the
  // default TLS configuration.
  const TrustTestCertificate trust;
  RecordingObserver observer;
  EXPECT_EQ(HttpFetchToFile(QUrl(server.Url(QStringLiteral("/update.exe"))), Target(), FetchCreation::kReplace,
                            &observer),
            0);
  EXPECT_EQ(observer.statuses, QList<int>{200});
  EXPECT_EQ(FileSha256(Target()), Sha256(body));
}

}  // namespace
