/*
 * Table-driven checks of start-up decisions that need no window: how a command-line text becomes a
 * kind with an address or bind id, which pages the first window opens for each home-page setting,
 * how update versions compare, how CPU load follows from two samples, and where user files go when
 * the program folder cannot be written. Each table is walked in a loop, and the failing input or
 * case name is streamed into the assertion, so a failure names its row. Pages, Inputs and LeftOpen
 * only build the structs that PlanHomePages takes and returns.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "TempDir.h"
#include "app/AppFolders.h"
#include "app/CommandLine.h"
#include "app/CpuLoadSampler.h"
#include "app/HomePagePlan.h"
#include "app/UpdateVersion.h"
#include "common/IniFile.h"

namespace {

using Kind = CommandLine::Kind;

// A "bind_" prefix leaves the rest as bind_id, even when that is empty. A quoted address loses its
// quotes but keeps its inner blank. "/newwindow" with no address after it falls through to
// kAddress with the text unchanged.
TEST(CommandLineTest, FormsAreRecognisedInOrder) {
  struct Case {
    QString text;
    Kind kind;
    QString address;
    QString bind_id;
  };
  const Case cases[] = {
      {"", Kind::kEmpty, "", ""},
      {"bind_A17", Kind::kBind, "", "A17"},
      {"bind_", Kind::kBind, "", ""},
      {"SetDefVelloBro", Kind::kSetDefVelloBro, "", ""},
      {"SetDefBro", Kind::kSetDefBro, "", ""},
      {"SetDefIEBro", Kind::kSetDefIEBro, "", ""},
      // Verbs compare whole and with case.
      {"setdefbro", Kind::kAddress, "setdefbro", ""},
      {"SetDefBro2", Kind::kAddress, "SetDefBro2", ""},
      {" /newwindow http://a.cn/x", Kind::kNewWindow, "http://a.cn/x", ""},
      {"/newwindow http://a.cn/x", Kind::kNewWindow, "http://a.cn/x", ""},
      {"/newwindow", Kind::kAddress, "/newwindow", ""},
      {"\"http://a.cn/?q=1 2\"", Kind::kAddress, "http://a.cn/?q=1 2", ""},
      {"www.example.com", Kind::kAddress, "www.example.com", ""},
      // Script addresses never reach a page: the start shows what it would without one.
      {"javascript:alert(1)", Kind::kAddress, "", ""},
      {"\" JavaScript:alert(1)\"", Kind::kAddress, "", ""},
      {" /newwindow javascript:alert(1)", Kind::kNewWindow, "", ""},
  };
  for (const Case& c : cases) {
    const CommandLine line = CommandLine::Parse(c.text);
    EXPECT_EQ(line.kind, c.kind) << c.text.toStdString();
    EXPECT_EQ(line.address, c.address) << c.text.toStdString();
    EXPECT_EQ(line.bind_id, c.bind_id) << c.text.toStdString();
  }
}

// Arguments after the program name are expected to parse as one text joined by blanks, so
// {"/newwindow", url} behaves like "/newwindow url". The program name alone gives kEmpty, as an
// empty text does.
TEST(CommandLineTest, ArgumentsAreJoinedSoNewWindowKeepsItsBlank) {
  const CommandLine line =
      CommandLine::FromArguments({"vellobr", "/newwindow", "http://127.0.0.1:8080/a"});
  EXPECT_EQ(line.kind, Kind::kNewWindow);
  EXPECT_EQ(line.address, "http://127.0.0.1:8080/a");
  EXPECT_EQ(CommandLine::FromArguments({"vellobr"}).kind, Kind::kEmpty);
}

// Builds the expected plan from (address, position) pairs, in the member order of PageToOpen.
std::vector<PageToOpen> Pages(std::initializer_list<std::pair<const char*, int>> list) {
  std::vector<PageToOpen> pages;
  for (const auto& [address, position] : list) pages.push_back({address, position});
  return pages;
}

// Every other field keeps its HomePageInputs default.
HomePageInputs Inputs(int home_type, QStringList home_pages = {}) {
  HomePageInputs inputs;
  inputs.home_type = home_type;
  inputs.home_pages = home_pages;
  return inputs;
}

// Type 1 alone would show mnu:start, so any other result here can only come from the pages left
// open.
HomePageInputs LeftOpen(bool show_no_close, QStringList pages) {
  HomePageInputs inputs = Inputs(1);
  inputs.show_no_close = show_no_close;
  inputs.pages_left_open = pages;
  return inputs;
}

TEST(HomePagePlanTest, ChoiceTable) {
  struct Case {
    const char* name;
    HomePageInputs inputs;
    std::vector<PageToOpen> expected;
  };
  const QString blank = "about:blank";
  HomePageInputs replaced_start = Inputs(3);
  replaced_start.start_page_address = "http://nav.example/";
  HomePageInputs with_recovery = Inputs(2, {"http://a/", "http://b/"});
  with_recovery.show_recovery_page = true;

  // Type 1 and the defaults show mnu:start, which a start_page_address replaces (type 3 here).
  // Type 2 opens its list at positions 0, 1, … and skips about:blank unless nothing else is left.
  // An unknown type gives about:blank. With recovery on, mnu:last is added at the position of the
  // last home page: 1 for two pages.
  const Case cases[] = {
      {"default start page", HomePageInputs{}, Pages({{"mnu:start", 0}})},
      {"start page replaced", replaced_start, Pages({{"http://nav.example/", 0}})},
      {"type 1", Inputs(1), Pages({{"mnu:start", 0}})},
      {"unknown type", Inputs(7), Pages({{"about:blank", 0}})},
      {"type 2 empty list", Inputs(2), Pages({{"about:blank", 0}})},
      {"type 2 list", Inputs(2, {"http://a/", "http://b/"}), Pages({{"http://a/", 0}, {"http://b/", 1}})},
      {"one blank entry", Inputs(2, {blank}), Pages({{"about:blank", 0}})},
      {"two blank entries fall back", Inputs(2, {blank, blank}), Pages({{"about:blank", 0}})},
      {"blank among others is skipped", Inputs(2, {blank, "http://a/"}), Pages({{"http://a/", 0}})},
      {"pages left open win", LeftOpen(true, {"http://x/", "http://y/"}), Pages({{"http://x/", 0}, {"http://y/", 1}})},
      {"pages left open ignored when off", LeftOpen(false, {"http://x/"}), Pages({{"mnu:start", 0}})},
      {"recovery after home pages", with_recovery, Pages({{"http://a/", 0}, {"http://b/", 1}, {"mnu:last", 1}})},
  };
  for (const Case& c : cases) EXPECT_EQ(PlanHomePages(c.inputs), c.expected) << c.name;
}

TEST(UpdateVersionTest, ComparesAsText) {
  EXPECT_TRUE(IsUpdateNewer("1.6.0.7", "1.6.0.6"));
  EXPECT_FALSE(IsUpdateNewer("1.6.0.10", "1.6.0.9"));
  EXPECT_FALSE(IsUpdateNewer("1.6.0.6", "1.6.0.6"));
  EXPECT_FALSE(IsUpdateNewer("", "1.0"));
  EXPECT_TRUE(IsUpdateNewer("1.0", ""));
}

// Each sample pairs an idle count with a total count. The load is 100 minus the idle share of the
// total's growth: idle 100→150 and total 200→300 give 100 − 100·50/100 = 50.
TEST(CpuLoadTest, LoadFromTwoSamples) {
  EXPECT_EQ(ComputeCpuLoadPercent({100, 200}, {150, 300}), 50);
  EXPECT_EQ(ComputeCpuLoadPercent({100, 200}, {200, 300}), 0);
  EXPECT_EQ(ComputeCpuLoadPercent({100, 200}, {100, 300}), 100);
  // Idle grew by 1 and total by 3: 100 − 33.3 = 66.7, rounded to 67.
  EXPECT_EQ(ComputeCpuLoadPercent({100, 200}, {101, 203}), 67);  // rounded
  // A clock that did not move or went back gives no load rather than nonsense.
  EXPECT_EQ(ComputeCpuLoadPercent({100, 200}, {100, 200}), 0);
  EXPECT_EQ(ComputeCpuLoadPercent({100, 200}, {90, 250}), 0);
}

}  // namespace

namespace {

// ChooseFilesFolder returns the program folder while it can write there. Otherwise it creates and
// returns a Vello folder under the documents folder.
TEST(AppFoldersTest, FilesGoToTheDocumentsFolderWhenTheProgramFolderIsReadOnly) {
  TempDir dir;
  QDir().mkpath(dir.Path("program"));
  // The program folder takes the user's files while it is writable.
  EXPECT_EQ(AppFolders::ChooseFilesFolder(dir.Path("program"), dir.Path("docs")), dir.Path("program"));
  // Choosing the program folder is expected to leave a cfg.ini there with Main/reserve set to "0".
  EXPECT_EQ(IniFile(dir.Path("program/cfg.ini")).ReadString(u"Main", u"reserve"), "0");
  // Not even root may write under /proc.
  EXPECT_EQ(AppFolders::ChooseFilesFolder("/proc", dir.Path("docs")), dir.Path("docs/Vello"));
  EXPECT_TRUE(QFileInfo(dir.Path("docs/Vello")).isDir());
}

}  // namespace
