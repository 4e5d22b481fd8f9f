#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QThread>
#include <functional>
#include <optional>

#include "TempDir.h"
#include "TestHttpServer.h"
#include "VelloProcess.h"
#include "common/IniFile.h"

// The built browser on an X server of the test's own, with and without a
// window manager: the window as the server sees it, and where typed keys go.
namespace {

constexpr int kStartMs = 30000;
// How long the window may take to reach its place after the first page.
constexpr int kSettleMs = 10000;
const QRect kScreen(0, 0, 1280, 800);

bool PollUntil(const std::function<bool()>& condition, int timeout_ms) {
  const QDeadlineTimer deadline(timeout_ms);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(100);
  }
  return true;
}

QProcessEnvironment DisplayEnvironment(const QString& display) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), display);
  return environment;
}

// Xvfb on a display it finds free, and on demand a window manager on it.
class XServer {
 public:
  explicit XServer(bool window_manager) {
    server_.setStandardErrorFile(QProcess::nullDevice());
    // Xvfb writes the display number it took once it accepts clients.
    const QString screen = QStringLiteral("%1x%2x24").arg(kScreen.width()).arg(kScreen.height());
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                           QStringLiteral("0"), screen, QStringLiteral("-nolisten"),
                                           QStringLiteral("tcp")});
    QByteArray number;
    PollUntil(
        [&] {
          server_.waitForReadyRead(100);
          number += server_.readAllStandardOutput();
          return number.contains('\n') || server_.state() == QProcess::NotRunning;
        },
        kStartMs);
    if (!number.contains('\n')) return;
    display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    if (window_manager) StartWindowManager();
  }
  ~XServer() {
    for (QProcess* process : {&window_manager_, &server_}) {
      if (process->state() == QProcess::NotRunning) continue;
      process->terminate();
      if (!process->waitForFinished(5000)) process->kill();
      process->waitForFinished(5000);
    }
  }

  // False when the server or the asked-for window manager did not come up.
  bool IsUp() const { return !display_.isEmpty() && window_manager_up_; }
  const QString& Display() const { return display_; }
  // What the program needs to open its window here.
  QProcessEnvironment ClientEnvironment() const {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("DISPLAY"), display_);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
  }
  // Standard output of an X tool run against this server; nothing when it failed.
  std::optional<QByteArray> Tool(const QString& program, const QStringList& arguments) const {
    QProcess tool;
    tool.setProcessEnvironment(DisplayEnvironment(display_));
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
      return std::nullopt;
    return tool.readAllStandardOutput();
  }
  // Types into whatever window has the keyboard focus.
  void Type(const QString& text) const { Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), text}); }
  void Key(const QString& keys) const { Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}); }

 private:
  void StartWindowManager() {
    window_manager_.setProcessEnvironment(DisplayEnvironment(display_));
    window_manager_.setStandardOutputFile(QProcess::nullDevice());
    window_manager_.setStandardErrorFile(QProcess::nullDevice());
    window_manager_.start(QStringLiteral("openbox"), {});
    // It is managing once it names itself on the root window.
    window_manager_up_ = PollUntil(
        [&] {
          const auto out =
              Tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
          return out && out->contains("window id");
        },
        kStartMs);
  }

  QProcess server_;
  QProcess window_manager_;
  QString display_;
  bool window_manager_up_ = true;
};

// The program's main window as the X server has it.
struct FrameWindow {
  QRect rect;
  bool maximized = false;
};

std::optional<FrameWindow> FindFrame(const XServer& x) {
  const std::optional<QByteArray> tree =
      x.Tool(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
  if (!tree) return std::nullopt;
  // 0x400010 "新标签页 - Vello": ("vellobr" "Vello")  1280x800+0+0  +0+0
  static const QRegularExpression kLine(
      QStringLiteral(R"((0x[0-9a-f]+) ".* - Vello": \("vellobr" "Vello"\)\s+(\d+)x(\d+)\S*\s+\+(-?\d+)\+(-?\d+))"));
  const QRegularExpressionMatch line = kLine.match(QString::fromUtf8(*tree));
  if (!line.hasMatch()) return std::nullopt;
  FrameWindow frame;
  frame.rect =
      QRect(line.captured(4).toInt(), line.captured(5).toInt(), line.captured(2).toInt(), line.captured(3).toInt());
  const std::optional<QByteArray> state =
      x.Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), line.captured(1), QStringLiteral("_NET_WM_STATE")});
  frame.maximized =
      state && state->contains("_NET_WM_STATE_MAXIMIZED_VERT") && state->contains("_NET_WM_STATE_MAXIMIZED_HORZ");
  return frame;
}

std::string Describe(const std::optional<FrameWindow>& frame) {
  if (!frame) return "no window";
  const QRect& r = frame->rect;
  return QStringLiteral("%1x%2 at %3,%4%5")
      .arg(r.width())
      .arg(r.height())
      .arg(r.x())
      .arg(r.y())
      .arg(frame->maximized ? QStringLiteral(", maximised") : QString())
      .toStdString();
}

// The first window takes the saved rectangle, or the whole screen maximised
// when that rectangle is the work area: on a first start, after the user
// closed it maximised, and for a tab dragged out into a window of its own.
TEST(WindowProcessTest, FirstWindowTakesItsSavedPlaceWithAndWithoutWindowManager) {
  struct Case {
    const char* name;
    std::optional<QRect> saved;
    bool dragged_out_tab;
    QRect expected;
    bool maximized;
  };
  const Case cases[] = {
      {"first start", std::nullopt, false, kScreen, true},
      {"closed maximised", kScreen, false, kScreen, true},
      {"dragged-out tab", std::nullopt, true, kScreen, true},
      {"closed at a rectangle", QRect(100, 80, 900, 600), false, QRect(100, 80, 900, 600), false},
  };
  TestHttpServer server;
  server.Serve("/page", "<title>page</title>");
  for (const bool window_manager : {false, true}) {
    XServer x(window_manager);
    ASSERT_TRUE(x.IsUp()) << "no Xvfb or openbox (scripts/deps.sh installs them)";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (window_manager ? ", window manager" : ", no window manager"));
      TempDir dir;
      VelloProfile profile(dir.Path("profile"));
      if (c.saved) {
        IniFile cfg(profile.FilesFolder() + "/cfg.ini");
        cfg.WriteInt(u"Main", u"x", c.saved->x());
        cfg.WriteInt(u"Main", u"y", c.saved->y());
        cfg.WriteInt(u"Main", u"cx", c.saved->width());
        cfg.WriteInt(u"Main", u"cy", c.saved->height());
      }
      QStringList arguments;
      if (c.dragged_out_tab) arguments = {QStringLiteral("/newwindow"), server.Url(QStringLiteral("/page"))};
      VelloProcess vello(profile, arguments, x.ClientEnvironment());
      ASSERT_TRUE(vello.WaitForOutput("loaded ", kStartMs)) << vello.Output().constData();
      std::optional<FrameWindow> frame;
      PollUntil(
          [&] {
            frame = FindFrame(x);
            return frame && frame->rect == c.expected && frame->maximized == c.maximized;
          },
          kSettleMs);
      ASSERT_TRUE(frame) << "no main window on " << x.Display().toStdString();
      EXPECT_EQ(frame->rect, c.expected) << Describe(frame);
      EXPECT_EQ(frame->maximized, c.maximized) << Describe(frame);
    }
  }
}

// After the start and after a new tab the address field has the keys, its
// text selected: what the user types replaces it, also where no window
// manager hands out the focus.
TEST(WindowProcessTest, TypedAddressReplacesTheFieldTextAfterStartAndNewTab) {
  TestHttpServer server;
  server.Serve("/typed", "<title>typed</title>");
  server.Serve("/in-new-tab", "<title>new tab</title>");
  for (const bool window_manager : {false, true}) {
    SCOPED_TRACE(window_manager ? "window manager" : "no window manager");
    XServer x(window_manager);
    ASSERT_TRUE(x.IsUp()) << "no Xvfb or openbox (scripts/deps.sh installs them)";
    TempDir dir;
    VelloProfile profile(dir.Path("profile"));
    VelloProcess vello(profile, {}, x.ClientEnvironment());
    ASSERT_TRUE(vello.WaitForOutput("loaded mnu:start", kStartMs)) << vello.Output().constData();

    x.Type(server.Url(QStringLiteral("/typed")));
    x.Key(QStringLiteral("Return"));
    EXPECT_TRUE(server.WaitForRequest("/typed", kStartMs)) << server.RequestedPaths().join(' ').constData();

    x.Key(QStringLiteral("ctrl+t"));
    ASSERT_TRUE(vello.WaitForOutput("loaded mnu:start", kStartMs, 2)) << vello.Output().constData();
    x.Type(server.Url(QStringLiteral("/in-new-tab")));
    x.Key(QStringLiteral("Return"));
    EXPECT_TRUE(server.WaitForRequest("/in-new-tab", kStartMs)) << server.RequestedPaths().join(' ').constData();
  }
}

}  // namespace
