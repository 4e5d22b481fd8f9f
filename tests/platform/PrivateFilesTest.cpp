// What another local user could plant or hold must not hang the program or
// make it create files as the user; the shared block must not kill it when
// cut short.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <vector>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "BusFixture.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "platform/FileLock.h"
#include "platform/FirstProcessMark.h"
#include "platform/LockedFileUpdate.h"
#include "platform/PrivateFolder.h"
#include "platform/SharedFileLock.h"
#include "platform/SharedMessageBlock.h"

namespace {

using namespace std::chrono_literals;

// Used as owner and group for files handed to another user; changing ownership to it succeeds only
// with enough rights.
constexpr uid_t kOtherUser = 4321;

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

mode_t Mode(const QString& path) {
  // lstat describes a link itself rather than its target; if it fails, the mode reads as 0.
  struct stat info {};
  ::lstat(Native(path).constData(), &info);
  return info.st_mode & 07777;
}

// Someone else's file, when this test may hand files to another user.
bool GiveAway(const QString& path) { return ::lchown(Native(path).constData(), kOtherUser, kOtherUser) == 0; }

TEST(PrivateFolderTest, AcceptsOnlyAFolderOfOursClosedToOthers) {
  TempDir dir;
  ASSERT_TRUE(QDir().mkpath(dir.Path("elsewhere")));
  ASSERT_EQ(::mkdir(Native(dir.Path("open")).constData(), 0755), 0);
  // chmod sets 0755 exactly, since the umask may clear bits from the mode passed to mkdir.
  ASSERT_EQ(::chmod(Native(dir.Path("open")).constData(), 0755), 0);
  ASSERT_EQ(::mkdir(Native(dir.Path("private target")).constData(), 0700), 0);
  ASSERT_TRUE(QFile::link(dir.Path("private target"), dir.Path("link")));
  dir.Write("file", "x");
  ASSERT_EQ(::mkdir(Native(dir.Path("theirs")).constData(), 0700), 0);
  // Without the rights to give the folder away, the "theirs" case is skipped below.
  const bool can_give_away = GiveAway(dir.Path("theirs"));

  struct Case {
    const char* name;
    bool accepted;
  };
  const Case cases[] = {
      {"new", true},
      {"new/and/deeper", true},
      {"open", false},   // others may enter
      {"link", false},   // a link is never followed, wherever it leads
      {"file", false},
      {"theirs", false},
  };
  for (const Case& c : cases) {
    if (QString(c.name) == "theirs" && !can_give_away) continue;
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::EnsurePrivateFolder(dir.Path(c.name)), c.accepted);
    if (c.accepted) {
      // Every accepted folder ends up 0700, nested new ones included.
      EXPECT_EQ(Mode(dir.Path(c.name)), 0700u);
    }
  }
  EXPECT_EQ(Mode(dir.Path("open")), 0755u) << "a refused folder is left alone";
  // The private folder path is the same on each call, and it passes its own check.
  EXPECT_EQ(platform::PrivateFolder(), platform::PrivateFolder());
  EXPECT_TRUE(platform::EnsurePrivateFolder(platform::PrivateFolder()));
}

TEST(FileLockTest, OpensOnlyARegularFileOfOurs) {
  TempDir dir;
  ASSERT_TRUE(QFile::link(dir.Path("target"), dir.Path("dangling")));
  dir.Write("existing", "");
  ASSERT_TRUE(QFile::link(dir.Path("existing"), dir.Path("link")));
  ASSERT_EQ(::mkfifo(Native(dir.Path("fifo")).constData(), 0600), 0);
  dir.Write("theirs", "");
  const bool can_give_away = GiveAway(dir.Path("theirs"));

  // A planted pipe would stall a plain open.
  EXPECT_FALSE(platform::FileLock(dir.Path("fifo")).IsOpen());
  EXPECT_FALSE(platform::FileLock(dir.Path("dangling")).IsOpen());
  // The dangling link is not followed, so its target is never created.
  EXPECT_FALSE(QFile::exists(dir.Path("target"))) << "nothing is created through a link";
  EXPECT_FALSE(platform::FileLock(dir.Path("link")).IsOpen());
  if (can_give_away) {
    EXPECT_FALSE(platform::FileLock(dir.Path("theirs")).IsOpen());
  }

  platform::FileLock fresh(dir.Path("fresh.lock"));
  EXPECT_TRUE(fresh.IsOpen());
  // A lock file that did not exist is created readable and writable by the user alone.
  EXPECT_EQ(Mode(dir.Path("fresh.lock")), 0600u);
}

// A lock that someone keeps is given up on; nothing waits without end.
TEST(FileLockTest, WaitsAreBounded) {
  TempDir dir;
  const QString path = dir.Path("held.lock");
  platform::FileLock holder(path);
  ASSERT_TRUE(holder.TryLockExclusive());

  platform::FileLock waiter(path);
  EXPECT_FALSE(waiter.TryLockExclusive());
  // With the holder keeping the lock, both timed waits give up after 50ms, and an exclusive holder
  // refuses a shared lock too.
  EXPECT_FALSE(waiter.LockExclusive(50ms));
  EXPECT_FALSE(waiter.LockShared(50ms));

  const QString data = dir.Path("cfg.ini");
  {
    platform::SharedFileLock first(data);
    ASSERT_TRUE(first.IsHeld());
    // A second lock on the same data file times out while the first is held.
    EXPECT_FALSE(platform::SharedFileLock(data, 50ms).IsHeld());
  }
  EXPECT_TRUE(platform::SharedFileLock(data, 50ms).IsHeld()) << "released with its holder";

  // A start that finds the first-process gate held does not hang, and does
  // not take itself for the first.
  platform::FileLock gate(dir.Path("gate.lock"));
  ASSERT_TRUE(gate.TryLockExclusive());
  // The mark cannot be checked while the gate is held, so after the wait the process counts as not
  // first.
  EXPECT_FALSE(platform::FirstProcessMark(dir.Path("mark.lock"), dir.Path("gate.lock"), 50ms).IsFirst());
}

TEST(SharedFileLockTest, OneLockPerFileInThePrivateFolder) {
  TempDir dir;
  ASSERT_TRUE(QDir().mkpath(dir.Path("folder")));
  ASSERT_TRUE(QFile::link(dir.Path("folder"), dir.Path("linked")));
  // The lock for a data file lies in the private folder, whichever folder holds the data.
  const QString lock = platform::SharedFileLock::LockPathFor(dir.Path("folder/cfg.ini"));
  EXPECT_EQ(QFileInfo(lock).path(), platform::PrivateFolder());
  EXPECT_EQ(platform::SharedFileLock::LockPathFor(dir.Path("folder/../folder/cfg.ini")), lock);
  // The path is resolved through ".." and links, so one file always maps to one lock, and another
  // file to another.
  EXPECT_EQ(platform::SharedFileLock::LockPathFor(dir.Path("linked/cfg.ini")), lock);
  EXPECT_NE(platform::SharedFileLock::LockPathFor(dir.Path("folder/Recent.ini")), lock);
  {
    const platform::SharedFileLock held(dir.Path("folder/cfg.ini"));
    ASSERT_TRUE(held.IsHeld());
    EXPECT_TRUE(QFile::exists(lock));
  }
  EXPECT_FALSE(QFile::exists(lock)) << "no lock file outlives its use";
}

TEST(UpdateFileLockedTest, ReadsEditsAndReplacesUnderTheLock) {
  using platform::FileContent;
  using platform::FileEdit;
  using platform::UpdateResult;
  struct Case {
    const char* what;
    QByteArray before;    // null: no file
    const char* written;  // null: nothing
    bool keep_old_aside;
    UpdateResult result;
    QByteArray after;
    QByteArray kept_aside;  // null: nothing kept
    bool too_large_seen = false;
  };
  const Case cases[] = {
      {"a new file", {}, "new", false, UpdateResult::kWritten, "new", {}},
      {"the same bytes", "same", "same", false, UpdateResult::kUnchanged, "same", {}},
      {"nothing to write", "old", nullptr, false, UpdateResult::kUnchanged, "old", {}},
      {"a file that did not parse", "bad", "good", true, UpdateResult::kWritten, "good", "bad"},
      {"a file too large to read", "0123456789", "new", false, UpdateResult::kWritten, "new",
       "0123456789", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    if (!c.before.isNull()) dir.Write("state", c.before);
    FileContent seen;
    const UpdateResult result =
        platform::UpdateFileLocked(dir.Path("state"), 8, [&](const FileContent& content) {
          seen = content;
          FileEdit edit;
          if (c.written) edit.bytes = QByteArray(c.written);
          edit.keep_old_aside = c.keep_old_aside;
          return edit;
        });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(seen.exists, !c.before.isNull());
    EXPECT_EQ(seen.too_large, c.too_large_seen);
    // Bytes are handed over only when the file is not too large.
    EXPECT_EQ(seen.bytes, c.too_large_seen ? QByteArray() : c.before);
    EXPECT_EQ(dir.Read("state"), c.after);
    EXPECT_EQ(QFile::exists(dir.Path("state.bad")), !c.kept_aside.isNull());
    if (!c.kept_aside.isNull()) {
      EXPECT_EQ(dir.Read("state.bad"), c.kept_aside);
    }
    if (result == UpdateResult::kWritten) {
      // A file that was written ends up 0600.
      EXPECT_EQ(Mode(dir.Path("state")), 0600u);
    }
  }
  TempDir dir;
  ASSERT_TRUE(QDir().mkpath(dir.Path("folder")));
  bool called = false;
  // A folder cannot be read as a file, so the edit never runs and the result is kFailed.
  EXPECT_EQ(platform::UpdateFileLocked(dir.Path("folder"), 8, [&](const FileContent&) {
              called = true;
              return FileEdit{"x", false};
            }),
            UpdateResult::kFailed);
  EXPECT_FALSE(called) << "what cannot be read is not edited";
}

// Holders come and go (each removing the lock file it held) while others
// wait: still only one at a time.
TEST(SharedFileLockTest, ExcludesWhileLockFilesComeAndGo) {
  TempDir dir;
  const QString counter = dir.Path("counter");
  dir.Write("counter", "0");
  constexpr int kThreads = 4;
  constexpr int kRounds = 100;
  std::vector<QThread*> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Each thread reads, increments and writes the counter while holding the lock; two holders at
    // once would lose an increment and leave the count below 400.
    threads.push_back(QThread::create([&] {
      for (int i = 0; i < kRounds; ++i) {
        const platform::SharedFileLock lock(counter);
        // A round whose lock is not taken within its wait is skipped, so the exact total also
        // shows that no wait gave up.
        if (!lock.IsHeld()) continue;
        QFile file(counter);
        file.open(QIODevice::ReadWrite);
        const int value = file.readAll().toInt();
        file.seek(0);
        // The value only grows, so writing it from offset 0 covers every old digit.
        file.write(QByteArray::number(value + 1));
      }
    }));
    threads.back()->start();
  }
  for (QThread* thread : threads) {
    thread->wait();
    delete thread;
  }
  EXPECT_EQ(dir.Read("counter").toInt(), kThreads * kRounds);
}

class SharedBlockTest : public BusFixture {};

TEST_F(SharedBlockTest, ABlockCutShortIsGrownBackInsteadOfKillingTheProcess) {
  const QByteArray path = Native(names_.shared_memory);
  // Cut before anyone maps it, and while it is mapped.
  const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  // The file is 100 bytes before anyone maps it, and it is cut to zero below while mapped.
  ASSERT_EQ(::ftruncate(fd, 100), 0);
  platform::SharedMessageBlock block(names_.shared_memory);
  ASSERT_TRUE(block.IsValid());
  ASSERT_TRUE(block.Write(u"before", 0));
  // On POSIX systems, touching mapped pages past the end of a file raises SIGBUS, so the block
  // must notice the cut and grow the file back before reading it.
  ASSERT_EQ(::ftruncate(fd, 0), 0);
  EXPECT_EQ(block.WriteCount(), 0u) << "what was cut is zeros again";
  EXPECT_FALSE(block.Read(1));
  ASSERT_EQ(::ftruncate(fd, 100), 0);
  // After the file is grown again from outside, writing and reading work as before.
  EXPECT_TRUE(block.Write(u"after", 0));
  const auto last = block.ReadLast();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->text, "after");
  ::close(fd);
}

TEST_F(SharedBlockTest, ABlockThatIsALinkIsRefused) {
  TempDir dir;
  ASSERT_TRUE(QFile::link(dir.Path("target"), names_.shared_memory));
  EXPECT_FALSE(platform::SharedMessageBlock(names_.shared_memory).IsValid());
  // The link is refused without being followed, so nothing is created where it points.
  EXPECT_FALSE(QFile::exists(dir.Path("target")));
}

// The usual fallback folder in the shared temporary folder is taken by a link
// another user planted: the bus still works, from a folder of the user's own,
// and nothing appears where the link points.
TEST_F(SharedBlockTest, APlantedFallbackFolderIsPassedOver) {
  // A runtime folder for the session would be used instead, and the fallback would not be reached.
  if (QFileInfo::exists(QStringLiteral("/run/user/%1").arg(::geteuid()))) {
    GTEST_SKIP() << "the session's runtime folder comes before the fallback";
  }
  TempDir tmp;
  TempDir cache;
  TempDir target;
  // The link takes the name the fallback folder would have inside TMPDIR.
  ASSERT_TRUE(QFile::link(target.Path(), tmp.Path(QStringLiteral("vello-%1").arg(::geteuid()))));
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Without XDG_RUNTIME_DIR and with TMPDIR pointing at the prepared folder, the peer has to look
  // for its fallback folder there.
  environment.remove("XDG_RUNTIME_DIR");
  environment.insert("TMPDIR", tmp.Path());
  environment.insert("XDG_CACHE_HOME", cache.Path());
  environment.insert("VELLO_BUS_NAMESPACE", bus_namespace_);
  environment.insert("XDG_CONFIG_HOME", config_home_.Path());
  QProcess peer;
  peer.setProcessEnvironment(environment);
  peer.start(VELLO_BUS_PEER, {});
  ASSERT_TRUE(peer.waitForStarted(5000));
  ASSERT_TRUE(peer.waitForReadyRead(5000));
  // "ready 1" shows that the peer set up the bus and is first on it.
  EXPECT_EQ(peer.readLine().trimmed(), "ready 1");
  peer.closeWriteChannel();
  ASSERT_TRUE(peer.waitForFinished(5000));
  EXPECT_TRUE(QDir(target.Path()).isEmpty());
  // The folder under XDG_CACHE_HOME is where the bus went instead.
  EXPECT_FALSE(QDir(cache.Path("Vello/run")).isEmpty()) << "the bus used the user's own folder";
}

}  // namespace
