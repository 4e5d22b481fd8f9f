/*
 * Runs DownloadProbe against a local FileServer for each ProbeCase and checks what the single Done
 * signal carries: whether the server answered, whether the answer is a page, the length, and the
 * name suggested for the URL. Every answering route sends its headers and then holds the
 * connection, so a probe that read the body would never finish. The test also checks that the
 * referer reached the server and that the probe closes its connection afterwards.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "DownloadTestUtil.h"
#include "FileServer.h"
#include "WaitUntil.h"
#include "downloads/DownloadProbe.h"

namespace {

// One parameterised case: the server path and the route that answers it, then the expected
// answered flag, page flag, length and suggested name; name also becomes the test's suffix through
// the lambda passed to INSTANTIATE_TEST_SUITE_P.
struct ProbeCase {
  const char* name;
  const char* path;
  FileServer::Route route;
  bool answered;
  bool page;
  qint64 length;
  const char* suggested;
};

// An empty disposition adds no Content-Disposition header; the body is size filler bytes, so the
// length the probe reports comes from the headers alone.
FileServer::Route Route(QByteArray content_type, QByteArray disposition, qint64 size) {
  FileServer::Route route;
  route.content_type = std::move(content_type);
  route.body = QByteArray(size, 'x');
  route.stall_after = 0;  // headers only: the probe must not wait for the body
  if (!disposition.isEmpty()) route.headers.append({"Content-Disposition", disposition});
  return route;
}

// This route reads the request and never answers, so the probe must give up on its own;
// NoAnswerInTime expects answered false, length -1 and a name taken from the URL path.
FileServer::Route Silent() {
  FileServer::Route route;
  route.silent = true;
  return route;
}

class DownloadProbeTest : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(DownloadProbeTest, StopsAtTheHeaders) {
  FileServer server;
  server.Set(GetParam().path, GetParam().route);
  DownloadRequest request;
  request.url = QUrl(server.Url(QString::fromLatin1(GetParam().path)));
  request.referer = QStringLiteral("http://127.0.0.1/from.html");
  DownloadProbe probe;
  QSignalSpy done(&probe, &DownloadProbe::Done);
  probe.Start(request);
  // Done must be emitted exactly once within 10 seconds; done[0][0] is the first argument of that
  // emission.
  ASSERT_TRUE(WaitUntil([&] { return done.size() == 1; }, 10000));
  const ProbeResult result = done[0][0].value<ProbeResult>();
  EXPECT_EQ(result.answered, GetParam().answered);
  EXPECT_EQ(result.IsPage(), GetParam().page);
  EXPECT_EQ(result.length, GetParam().length);
  EXPECT_EQ(result.SuggestedName(request.url), QString::fromUtf8(GetParam().suggested));
  // value(0) gives a default Request when the server recorded none, so a missing request shows up
  // here as a wrong referer rather than a crash.
  EXPECT_EQ(server.Requests().value(0).headers.value("referer"), "http://127.0.0.1/from.html");
  // Checked separately because the routes stall after the headers: the server only drops the
  // socket once the client closes it.
  EXPECT_TRUE(WaitUntil([&] { return server.OpenConnections() == 0; }, 10000));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DownloadProbeTest,
    ::testing::Values(
        ProbeCase{"File", "/get/setup.exe", Route("application/octet-stream", {}, 300000), true, false, 300000,
                  "setup.exe"},
        ProbeCase{"NamedByHeader", "/get?id=1",
                  Route("application/zip", "attachment; filename*=UTF-8''%E6%8A%A5%E5%91%8A.zip", 50000), true, false,
                  50000, "报告.zip"},
        ProbeCase{"HostileName", "/get", Route("application/zip", "attachment; filename=\"../../.bashrc\"", 10), true,
                  false, 10, "bashrc"},
        ProbeCase{"Page", "/index", Route("text/html; charset=utf-8", {}, 100), true, true, 100, "index"},
        ProbeCase{"NoAnswerInTime", "/%E4%B8%AD%E6%96%87.rar", Silent(), false, false, -1, "中文.rar"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
