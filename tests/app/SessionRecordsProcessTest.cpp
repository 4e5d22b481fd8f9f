#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QThread>
#include <csignal>
#include <optional>

#include "TempDir.h"
#include "TestHttpServer.h"
#include "VelloProcess.h"
#include "common/IniFile.h"
#include "history/UnclosedPagesRecord.h"
#include "platform/FileRegistry.h"

// What a run of the built browser leaves on disk, and where.
namespace {

constexpr int kStartMs = 30000;

// Sets an environment variable (or removes it) for the processes started
// while the object lives.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::optional<QString>& value)
      : name_(name), old_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
    Set(value ? std::optional(value->toLocal8Bit()) : std::nullopt);
  }
  ~ScopedEnvironment() { Set(old_); }

 private:
  void Set(const std::optional<QByteArray>& value) {
    if (value) {
      qputenv(name_, *value);
    } else {
      qunsetenv(name_);
    }
  }

  const char* name_;
  std::optional<QByteArray> old_;
};

QStringList FilesUnder(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) files.append(it.next());
  return files;
}

class SessionRecordsProcessTest : public ::testing::Test {
 protected:
  SessionRecordsProcessTest() : profile_(dir_.Path(QStringLiteral("profile"))) {
    server_.Serve("/first", "<title>first</title><script>localStorage.setItem('k', 'v')</script>");
    server_.Route("/second", [](const TestHttpServer::Request&) {
      TestHttpServer::Response response;
      response.body = "<title>second</title>";
      response.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("seen=1; Max-Age=86400")));
      return response;
    });
  }

  QString Url(const char* path) const { return server_.Url(QString::fromLatin1(path)); }
  QString FilesPath(const char* name) const { return profile_.FilesFolder() + u'/' + QString::fromLatin1(name); }

  // A frame showing /first, and /second handed over by another start; once
  // the second has loaded, the first page's records are long written.
  std::unique_ptr<VelloProcess> StartFrameShowingTwoPages() {
    auto frame = std::make_unique<VelloProcess>(profile_, QStringList{Url("/first")});
    EXPECT_TRUE(frame->WaitForOutput("loaded " + Url("/first").toUtf8(), kStartMs)) << frame->Output().constData();
    VelloProcess second(profile_, {Url("/second")});
    EXPECT_TRUE(second.WaitForExit(kStartMs));
    EXPECT_TRUE(frame->WaitForOutput("loaded " + Url("/second").toUtf8(), kStartMs)) << frame->Output().constData();
    return frame;
  }

  TempDir dir_;
  VelloProfile profile_;
  TestHttpServer server_;
  platform::FileRegistry registry_{profile_.ConfigHome() + "/Vello/registry"};
};

// With private browsing on at start, a crash leaves nothing of the pages
// shown: no visits, no recent pages, no record to offer them again, and no
// cookies, storage or cache of the engine.
TEST_F(SessionRecordsProcessTest, PrivateRunLeavesNoTraceOfItsPages) {
  IniFile cfg(FilesPath("cfg.ini"));
  cfg.WriteInt(u"Main", u"BrowserTrace", 1);
  cfg.WriteInt(u"Main", u"ShowNoClose", 1);
  auto frame = StartFrameShowingTwoPages();
  const qint64 pid = frame->Pid();
  frame->Kill();

  EXPECT_TRUE(registry_.ValueNames(platform::RegistryHive::kCurrentUser, UnclosedPagesRecord::KeyOf(pid)).isEmpty());
  EXPECT_FALSE(QFile::exists(FilesPath("History.cache")));
  EXPECT_TRUE(IniFile(FilesPath("Recent.ini")).ReadSection(u"URL").isEmpty());
  EXPECT_EQ(FilesUnder(FilesPath("engine")).join(u'\n').toStdString(), "");
}

// With a state folder of its own, neither the program nor its engine writes
// into the user's home folder.
TEST_F(SessionRecordsProcessTest, StateFolderRunLeavesTheHomeFolderAlone) {
  const QString home = dir_.Path(QStringLiteral("home"));
  QDir().mkpath(home);
  const ScopedEnvironment home_folder("HOME", home);
  const ScopedEnvironment data_folder("XDG_DATA_HOME", std::nullopt);
  const ScopedEnvironment cache_folder("XDG_CACHE_HOME", std::nullopt);
  auto frame = StartFrameShowingTwoPages();
  ::kill(static_cast<pid_t>(frame->Pid()), SIGTERM);
  ASSERT_TRUE(frame->WaitForExit(kStartMs));

  EXPECT_EQ(FilesUnder(home).join(u'\n').toStdString(), "");
  EXPECT_TRUE(QFile::exists(FilesPath("engine/Cookies")));
}

}  // namespace
