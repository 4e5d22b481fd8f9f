/*
 * Checks that the folders AppFolders makes for the user's files come out as mode 0700.
 */
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TempDir.h"
#include "app/AppFolders.h"

namespace {

// Other users of the machine must not look into the user's history and options.
TEST(AppFoldersTest, FoldersMadeForTheUsersFilesAreClosedToOthers) {
  // Under umask 022 a new folder would be 0755, so 0700 shows that group and other access is taken
  // away.
  const mode_t old_mask = ::umask(022);
  TempDir dir;
  EXPECT_EQ(AppFolders::ChooseFilesFolder("/proc", dir.Path("docs")), dir.Path("docs/Vello"));
  EXPECT_EQ(FileMode(dir.Path("docs/Vello")), 0700u);

  const QByteArray outer_home = qgetenv("VELLO_HOME");
  qputenv("VELLO_HOME", QFile::encodeName(dir.Path("home")));
  AppFolders::Initialize(dir.Path("program"));
  for (const char* folder : {"home", "home/Ico", "home/Xiaotu"}) {
    EXPECT_EQ(FileMode(dir.Path(folder)), 0700u) << folder;
  }
  // Unsets VELLO_HOME when it was absent before, so later tests see the outer environment.
  if (outer_home.isNull()) {
    qunsetenv("VELLO_HOME");
  } else {
    qputenv("VELLO_HOME", outer_home);
  }
  ::umask(old_mask);
}

}  // namespace
