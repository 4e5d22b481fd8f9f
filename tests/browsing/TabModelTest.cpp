/*
 * Pins down TabModel's rules. They cover where OpenTab puts a page, either reusing a blank tab on
 * the left or the active start page, and which tab becomes active and how the strip scrolls after
 * a close. They also cover how moves, ids, cycling and drag permission behave, and which changes
 * send signals. Most tests build a model with Fill, act on it, then compare the addresses, the
 * active position and the signal text that SignalLog records. Parameterised suites hold one case
 * per struct, and the case name states the rule.
 */
#include "browsing/TabModel.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <utility>

#include "QtPrinters.h"

namespace {

using Action = TabModel::OpenResult::Action;
using Loading = TabModel::Loading;

// Tabs with the given addresses, built without the reuse rule getting in the way.
void Fill(TabModel& model, const QStringList& addresses, int active) {
  // Every tab is first opened with the placeholder "x", so no blank or start-page tab exists while
  // the list grows and each OpenTab creates a tab. The real addresses are set afterwards. Each
  // open activates its tab, so the Activate call at the end sets the wanted mark; NoTabYet passes
  // -1 with no tabs.
  for (int i = 0; i < addresses.size(); ++i) model.OpenTab(i, QStringLiteral("x"), true);
  for (int i = 0; i < addresses.size(); ++i) model.SetAddress(i, addresses[i]);
  model.Activate(active);
}

QStringList Numbered(int count) {
  QStringList names;
  for (int i = 0; i < count; ++i) names << QStringLiteral("t%1").arg(i);
  return names;
}

QStringList Addresses(const TabModel& model) {
  QStringList addresses;
  for (int i = 0; i < model.Count(); ++i) addresses << model.AddressAt(i);
  return addresses;
}

// Reads the address at ActivePosition. With no active tab this is AddressAt(-1), which
// OnlyTabLeavesNoActiveTab expects to be empty.
QString ActiveAddress(const TabModel& model) { return model.AddressAt(model.ActivePosition()); }

// The model's signals as text, in the order they came.
class SignalLog {
 public:
  // Each signal becomes one line such as "closed 2 silent all" or "active 1 -1", so a whole
  // sequence can be checked with one QStringList comparison.
  explicit SignalLog(TabModel& model) {
    QObject::connect(&model, &TabModel::TabInserted,
                     [this](int at) { lines_ << QStringLiteral("inserted %1").arg(at); });
    // IsClosingAll is read while the signal is being delivered, so the " all" suffix shows whether
    // CloseAll was running at that moment.
    QObject::connect(&model, &TabModel::TabClosed, [this, &model](int at, int, bool silent) {
      lines_ << QStringLiteral("closed %1%2%3")
                    .arg(at)
                    .arg(silent ? QStringLiteral(" silent") : QString())
                    .arg(model.IsClosingAll() ? QStringLiteral(" all") : QString());
    });
    QObject::connect(&model, &TabModel::ActiveChanged, [this](int now, int before) {
      lines_ << QStringLiteral("active %1 %2").arg(now).arg(before);
    });
    QObject::connect(&model, &TabModel::TabMoved, [this](int from, int to) {
      lines_ << QStringLiteral("moved %1 %2").arg(from).arg(to);
    });
    QObject::connect(&model, &TabModel::TabChanged, [this](int at, TabModel::Change change) {
      lines_ << QStringLiteral("changed %1 %2").arg(at).arg(static_cast<int>(change));
    });
  }
  // Returns the lines so far and empties the log, so each check sees only what the last action
  // sent.
  QStringList Take() { return std::exchange(lines_, {}); }

 private:
  QStringList lines_;
};

// tabs and active describe the model before the call, and position and address are the OpenTab
// arguments. action, result_position and result_address are what OpenTab reports. after and
// active_after describe the model afterwards.
struct OpenCase {
  const char* name;
  QStringList tabs;
  int active;
  int position;
  QString address;
  Action action;
  int result_position;
  QString result_address;
  QStringList after;
  int active_after;
};

class OpenTabReuseTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenTabReuseTest, DecidesAndUpdatesTheTabs) {
  const OpenCase& c = GetParam();
  TabModel model;
  Fill(model, c.tabs, c.active);
  // Every open here asks for activation; active_after shows whether the mark actually moves, which
  // depends on the action taken.
  const TabModel::OpenResult result = model.OpenTab(c.position, c.address, true);
  EXPECT_EQ(result.action, c.action);
  EXPECT_EQ(result.position, c.result_position);
  EXPECT_EQ(result.address, c.result_address);
  EXPECT_EQ(Addresses(model), c.after);
  EXPECT_EQ(model.ActivePosition(), c.active_after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenTabReuseTest,
    ::testing::Values(
        OpenCase{"BlankLeftOfTargetTakesThePage", {"a", "about:blank", "c"}, 0, 2, "http://x.cn/",
                 Action::kNavigateBlank, 1, "http://x.cn/", {"a", "http://x.cn/", "c"}, 0},
        OpenCase{"BlankAtTheEnd", {"a", "about:blank"}, 0, 2, "x.cn",
                 Action::kNavigateBlank, 1, "x.cn", {"a", "x.cn"}, 0},
        OpenCase{"BlankRightOfTargetIsNotReused", {"a", "about:blank"}, 1, 1, "x.cn",
                 Action::kCreated, 1, "x.cn", {"a", "x.cn", "about:blank"}, 1},
        OpenCase{"PositionZeroHasNoLeftNeighbour", {"about:blank"}, 0, 0, "x.cn",
                 Action::kCreated, 0, "x.cn", {"x.cn", "about:blank"}, 0},
        OpenCase{"StartPageSendsABareAddressToTheActiveTab", {"a", "mnu:start", "c"}, 2, 2,
                 "www.x.cn", Action::kNavigateActive, 2, "http://www.x.cn",
                 {"a", "mnu:start", "http://www.x.cn"}, 2},
        OpenCase{"StartPageKeepsAnAddressWithAScheme", {"mnu:start"}, 0, 1, "about:x",
                 Action::kNavigateActive, 0, "about:x", {"about:x"}, 0},
        OpenCase{"StartPageWithAnEmptyAddressOpensATab", {"mnu:start"}, 0, 1, "",
                 Action::kCreated, 1, "", {"mnu:start", ""}, 1},
        OpenCase{"StartPageOpeningItselfOpensATab", {"mnu:start"}, 0, 1, "mnu:start",
                 Action::kCreated, 1, "mnu:start", {"mnu:start", "mnu:start"}, 1},
        OpenCase{"NoTabYet", {}, -1, 3, "x.cn", Action::kCreated, 0, "x.cn", {"x.cn"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// position is the requested place, before the model adjusts it; expected_at is where the tab
// really lands.
struct InsertCase {
  int position;
  bool activate;
  int active_before;
  int expected_at;
  int expected_active;
};

class OpenTabInsertTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(OpenTabInsertTest, PlacesTheTabAndTheMark) {
  const InsertCase& c = GetParam();
  TabModel model;
  Fill(model, {"a", "b", "c"}, c.active_before);
  // The requested position is clamped to 0..Count(), so with three tabs -1 inserts at 0 and 7
  // inserts at 3. In {0, false, 1, 0, 0} there is no left neighbour, and the mark lands on
  // position 0, the new tab itself.
  const int at = model.OpenTab(c.position, QStringLiteral("new"), c.activate).position;
  EXPECT_EQ(at, c.expected_at);
  EXPECT_EQ(model.AddressAt(c.expected_at), "new");
  EXPECT_EQ(model.TitleAt(c.expected_at), "new") << "the address is the first title";
  EXPECT_EQ(model.ActivePosition(), c.expected_active);
}

// Without activation the tab left of the requested position gets the mark
// back, whichever tab had it before.
INSTANTIATE_TEST_SUITE_P(Cases, OpenTabInsertTest,
                         ::testing::Values(InsertCase{-1, true, 2, 0, 0},
                                           InsertCase{0, true, 2, 0, 0},
                                           InsertCase{1, true, 0, 1, 1},
                                           InsertCase{3, true, 0, 3, 3},
                                           InsertCase{7, true, 0, 3, 3},
                                           InsertCase{2, false, 0, 2, 1},
                                           InsertCase{1, false, 2, 1, 0},
                                           InsertCase{3, false, 0, 3, 2},
                                           InsertCase{7, false, 0, 3, 2},
                                           InsertCase{0, false, 1, 0, 0}));

TEST(TabModelSignalsTest, SlotsSeeTheFinishedChange) {
  TabModel model;
  Fill(model, {"a", "b", "c"}, 1);
  SignalLog log(model);
  int count_seen = -1;
  int active_seen = -2;
  QObject::connect(&model, &TabModel::TabClosed, [&] {
    count_seen = model.Count();
    active_seen = model.ActivePosition();
  });

  // Inserting at 1 shifts b from 1 to 2, so ActiveChanged reports 2 as the old position, not 1.
  model.OpenTab(1, QStringLiteral("n"), true);
  EXPECT_EQ(log.Take(), QStringList({"inserted 1", "active 1 2"}));
  // The closed tab was active, so ActiveChanged reports -1 as the old position. The slot on
  // TabClosed already sees three tabs and the new mark on 0, although ActiveChanged arrives after
  // TabClosed.
  model.Close(1);
  EXPECT_EQ(log.Take(), QStringList({"closed 1", "active 0 -1"}));
  EXPECT_EQ(count_seen, 3);
  EXPECT_EQ(active_seen, 0);
  // The second argument of Close comes back as the silent flag of TabClosed; closing a tab that is
  // not active sends no ActiveChanged.
  model.Close(2, true);
  EXPECT_EQ(log.Take(), QStringList({"closed 2 silent"})) << "the mark stays where it was";
}

// first is the scroll position set up before the close, and first_after is the one expected after
// it. active_after is an address, so it names the tab even when positions shift.
struct CloseCase {
  const char* name;
  int count;
  int visible;  // items that fit; 0: all
  int first;
  int active;
  int close;
  QString active_after;
  int first_after;
};

class CloseTest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseTest, ChoosesTheNextActiveTabAndScroll) {
  const CloseCase& c = GetParam();
  TabModel model;
  Fill(model, Numbered(c.count), c.active);
  model.SetVisibleCount(c.visible);
  // ScrollBy takes a delta, so the difference from the current first visible item moves the view
  // to c.first. The ASSERTs stop any case whose setup the model did not accept.
  model.ScrollBy(c.first - model.FirstVisible());
  ASSERT_EQ(model.FirstVisible(), c.first);
  ASSERT_EQ(model.ActivePosition(), c.active);

  model.Close(c.close);
  EXPECT_EQ(model.Count(), c.count - 1);
  EXPECT_EQ(ActiveAddress(model), c.active_after);
  EXPECT_EQ(model.FirstVisible(), c.first_after);
}

// Example: ActiveRightOfFirstVisibleScrollsBackOne has 8 tabs, 3 visible, first at 4 and t5
// active. Closing t5 gives the mark to t4 on the left, and the first visible item becomes 3. In
// ScrollResetsWhenAllFit four tabs remain and four fit, so first drops from 1 to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloseTest,
    ::testing::Values(CloseCase{"ActiveNotLeftmostGivesItToTheLeft", 5, 0, 0, 3, 3, "t2", 0},
                      CloseCase{"LeftmostActiveGivesItToTheRight", 5, 0, 0, 0, 0, "t1", 0},
                      CloseCase{"LastActiveGivesItToTheLeft", 5, 0, 0, 4, 4, "t3", 0},
                      CloseCase{"LeftmostVisibleActiveGivesItToTheRight", 8, 3, 4, 4, 4, "t5", 4},
                      CloseCase{"ActiveRightOfFirstVisibleScrollsBackOne", 8, 3, 4, 5, 5, "t4", 3},
                      CloseCase{"LastAndLeftmostVisibleScrollsLeft", 6, 1, 5, 5, 5, "t4", 4},
                      CloseCase{"OnlyTabLeavesNoActiveTab", 1, 0, 0, 0, 0, "", 0},
                      CloseCase{"LeftOfActiveKeepsTheActiveTab", 5, 0, 0, 3, 1, "t3", 0},
                      CloseCase{"RightOfActiveKeepsTheActiveTab", 5, 0, 0, 1, 3, "t1", 0},
                      CloseCase{"ScrollResetsWhenAllFit", 5, 4, 1, 2, 4, "t2", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Tabs close from right to left. t1 sliding from position 1 to 0 sends no ActiveChanged, because
// only a change of tab is announced, not a change of position.
TEST(TabModelCloseTest, CloseOthersKeepsTheActiveTabNotTheClickedOne) {
  TabModel model;
  Fill(model, Numbered(4), 1);
  SignalLog log(model);
  model.CloseOthers();
  EXPECT_EQ(Addresses(model), QStringList({"t1"}));
  EXPECT_EQ(model.ActivePosition(), 0);
  EXPECT_EQ(log.Take(), QStringList({"closed 3", "closed 2", "closed 0"}));
}

// After each close the mark moves to the tab on the left, reported with -1 as the old position,
// until no tab is left. IsClosingAll is true for every TabClosed and false once CloseAll returns.
TEST(TabModelCloseTest, CloseAllGoesFromLastToFirstWithTheFlag) {
  TabModel model;
  Fill(model, Numbered(3), 2);
  SignalLog log(model);
  model.CloseAll();
  EXPECT_EQ(model.Count(), 0);
  EXPECT_EQ(model.ActivePosition(), -1);
  EXPECT_FALSE(model.IsClosingAll());
  EXPECT_EQ(log.Take(),
            QStringList({"closed 2 all", "active 1 -1", "closed 1 all", "active 0 -1",
                         "closed 0 all", "active -1 -1"}));
}

// moved says whether exactly one TabMoved is expected. Out-of-range or no-op moves leave both the
// order and the log untouched.
struct MoveCase {
  int from;
  int to;
  QStringList after;
  QString active_after;
  bool moved;
};

class MoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveTest, ReordersAndTheMarkFollowsItsTab) {
  const MoveCase& c = GetParam();
  TabModel model;
  Fill(model, {"a", "b", "c", "d"}, 1);
  const int moved_id = model.IdAt(c.from);
  SignalLog log(model);
  model.Move(c.from, c.to);
  EXPECT_EQ(Addresses(model), c.after);
  EXPECT_EQ(ActiveAddress(model), c.active_after);
  const QStringList signals_seen = log.Take();
  EXPECT_EQ(signals_seen.size(), c.moved ? 1 : 0) << signals_seen.join(u',').toStdString();
  if (c.moved) {
    // A target past the end is clamped to the last position, so the move from 1 to 9 puts b at 3.
    EXPECT_EQ(model.PositionOf(moved_id), std::min(c.to, model.Count() - 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveTest,
                         ::testing::Values(MoveCase{0, 2, {"b", "c", "a", "d"}, "b", true},
                                           MoveCase{3, 0, {"d", "a", "b", "c"}, "b", true},
                                           MoveCase{1, 3, {"a", "c", "d", "b"}, "b", true},
                                           MoveCase{1, 9, {"a", "c", "d", "b"}, "b", true},
                                           MoveCase{3, 4, {"a", "b", "c", "d"}, "b", false},
                                           MoveCase{2, 2, {"a", "b", "c", "d"}, "b", false},
                                           MoveCase{-1, 2, {"a", "b", "c", "d"}, "b", false},
                                           MoveCase{2, -1, {"a", "b", "c", "d"}, "b", false}));

// Trace: a,b,c becomes b,c,a after the move, closing position 1 removes c, and d opens at 2. d's
// id differs from c's, so a closed tab's id is not given out again, and a closed id maps to
// position -1.
TEST(TabModelIdTest, IdsFollowTheirTabAndAreNeverReused) {
  TabModel model;
  Fill(model, {"a", "b", "c"}, 0);
  const int a = model.IdAt(0);
  const int c = model.IdAt(2);
  model.Move(0, 2);
  EXPECT_EQ(model.PositionOf(a), 2);
  model.Close(1);
  model.OpenTab(model.Count(), QStringLiteral("d"), true);
  EXPECT_NE(model.IdAt(2), c);
  EXPECT_NE(model.IdAt(2), a);
  EXPECT_EQ(model.PositionOf(c), -1);
  // IdAt(-1) gives 0, the value returned when there is no tab.
  EXPECT_EQ(model.IdAt(-1), 0);
}

struct CycleCase {
  int count;
  int active;
  bool next;
  int expected;
};

// expected is the active position after one ActivateNext, or after one ActivatePrevious when next
// is false.
class CycleTest : public ::testing::TestWithParam<CycleCase> {};

TEST_P(CycleTest, WrapsAroundAndNeedsTwoTabs) {
  const CycleCase& c = GetParam();
  TabModel model;
  Fill(model, Numbered(c.count), c.active);
  c.next ? model.ActivateNext() : model.ActivatePrevious();
  EXPECT_EQ(model.ActivePosition(), c.expected);
}

// Next from the last tab wraps to 0, and previous from 0 wraps to the last. A single tab keeps its
// mark, and an empty model stays at -1.
INSTANTIATE_TEST_SUITE_P(Cases, CycleTest,
                         ::testing::Values(CycleCase{3, 0, true, 1}, CycleCase{3, 2, true, 0},
                                           CycleCase{3, 1, false, 0}, CycleCase{3, 0, false, 2},
                                           CycleCase{1, 0, true, 0}, CycleCase{1, 0, false, 0},
                                           CycleCase{0, -1, true, -1}));

struct DragCase {
  int count;
  bool locked;
  bool can_drag;
};

class DragPermissionTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragPermissionTest, LockAndSingleTabForbidDragging) {
  const DragCase& c = GetParam();
  TabModel model;
  Fill(model, Numbered(c.count), 0);
  model.SetLocked(c.locked);
  EXPECT_EQ(model.CanDrag(), c.can_drag);
}

// Dragging needs at least two tabs and no lock; the lock forbids it even with two tabs.
INSTANTIATE_TEST_SUITE_P(Cases, DragPermissionTest,
                         ::testing::Values(DragCase{2, false, true}, DragCase{5, false, true},
                                           DragCase{1, false, false}, DragCase{0, false, false},
                                           DragCase{2, true, false}, DragCase{1, true, false}));

TEST(TabModelLookupTest, FindByAddressGivesTheFirstMatch) {
  TabModel model;
  Fill(model, {"a", "b", "a"}, 0);
  // Duplicates resolve to the lowest position.
  EXPECT_EQ(model.FindByAddress("a"), 0);
  EXPECT_EQ(model.FindByAddress("b"), 1);
  EXPECT_EQ(model.FindByAddress("c"), -1);
}

TEST(TabModelChangeTest, OnlyRealChangesAreAnnounced) {
  TabModel model;
  Fill(model, {"a", "b"}, 0);
  SignalLog log(model);
  model.SetTitle(1, QStringLiteral("标题"));
  model.SetTitle(1, QStringLiteral("标题"));
  model.SetLoading(1, Loading::kLoading);
  model.SetLoading(1, Loading::kLoading);
  model.SetAddress(1, QStringLiteral("b"));
  model.SetTitle(5, QStringLiteral("none"));
  // A repeated title or loading state, the same address again and an out-of-range position all
  // send nothing. Only the first SetTitle (change 0) and the first SetLoading (change 1) appear.
  EXPECT_EQ(log.Take(), QStringList({"changed 1 0", "changed 1 1"}));
  EXPECT_TRUE(model.AnyLoading());
  model.SetLoading(1, Loading::kNone);
  EXPECT_FALSE(model.AnyLoading());
}

TEST(TabModelChangeTest, LabelIsTheTitleOrElseTheAddress) {
  TabModel model;
  Fill(model, {"http://a.cn/"}, 0);
  // An empty title makes the label fall back to the address.
  model.SetTitle(0, QString());
  EXPECT_EQ(model.LabelAt(0), "http://a.cn/");
  model.SetTitle(0, QStringLiteral("首页"));
  EXPECT_EQ(model.LabelAt(0), "首页");
}

TEST(TabModelScrollTest, ScrollingStaysInRange) {
  TabModel model;
  Fill(model, Numbered(8), 0);
  // With 8 tabs and 3 visible, the first visible position ranges over 0..5, and ScrollBy clamps to
  // that range in both directions.
  model.SetVisibleCount(3);
  model.ScrollBy(-5);
  EXPECT_EQ(model.FirstVisible(), 0);
  EXPECT_FALSE(model.CanScrollLeft());
  model.ScrollBy(100);
  EXPECT_EQ(model.FirstVisible(), 5);
  EXPECT_FALSE(model.CanScrollRight());
  EXPECT_TRUE(model.CanScrollLeft());
}

TEST(TabModelScrollTest, TheActiveTabIsBroughtIntoView) {
  TabModel model;
  Fill(model, Numbered(8), 7);
  model.SetVisibleCount(3);
  // The active tab 7 comes into view as the last visible item: 7 - 3 + 1 = 5.
  EXPECT_EQ(model.FirstVisible(), 5) << "a new width shows the active tab";
  model.Activate(1);
  // Activating a tab left of the view scrolls so that it becomes the first visible item.
  EXPECT_EQ(model.FirstVisible(), 1);
  model.ScrollBy(3);
  model.SetVisibleCount(3);
  EXPECT_EQ(model.FirstVisible(), 4) << "a relayout keeps what the user scrolled to";
  model.OpenTab(8, QStringLiteral("new"), true);
  // The new tab at 8 is activated and shown as the last visible item: 8 - 3 + 1 = 6.
  EXPECT_EQ(model.FirstVisible(), 6);
}

}  // namespace
