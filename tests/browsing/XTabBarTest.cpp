/*
 * Drives XTabBar with synthetic mouse events and checks the outcome in the TabModel it shows and
 * in the signals it sends. The fixture opens three titled tabs, the last one active, and lays the
 * strip out wide enough for all of them. Helpers turn TabStripLayout positions into presses,
 * clicks, double clicks and stepped drags. Commands owned by the frame leave the bar as
 * CommandRequested with a command id and a tab position, and the model stays untouched.
 */
#include "browsing/XTabBar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>

#include "QtPrinters.h"
#include "browsing/TabModel.h"
#include "commands/Commands.h"

namespace {

using Button = TabStripLayout::Button;

const QStringList kTitles = {"甲", "乙", "丙"};

class XTabBarTest : public ::testing::Test {
 protected:
  // Each tab opens at the end and is activated, so 丙 at position 2 ends up active.
  void SetUp() override {
    for (const QString& title : kTitles) {
      const int at = model_.OpenTab(model_.Count(), "http://x.cn/" + title, true).position;
      model_.SetTitle(at, title);
    }
    // As the frame's router answers while no favorites handler is there.
    bar_.SetCommandTest([](int id) { return id != kCmdAddToFavorites; });
    // At 900 pixels all three items fit, so no scroll buttons are shown at the start.
    bar_.resize(900, TabStripLayout::kHeight);
    bar_.show();
  }

  void Send(QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, point, bar_.mapToGlobal(point), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&bar_, &event);
  }
  void Press(QPoint point, Qt::MouseButton button = Qt::LeftButton) {
    Send(QEvent::MouseButtonPress, point, button, button);
  }
  void Release(QPoint point, Qt::MouseButton button = Qt::LeftButton) {
    Send(QEvent::MouseButtonRelease, point, button, Qt::NoButton);
  }
  void Click(QPoint point, Qt::MouseButton button = Qt::LeftButton) {
    Press(point, button);
    Release(point, button);
  }
  // Follows the order in which a double click arrives: a full click, then the double-click press
  // and a second release.
  void DoubleClick(QPoint point) {
    Click(point);
    Send(QEvent::MouseButtonDblClick, point, Qt::LeftButton, Qt::LeftButton);
    Release(point);
  }
  // Drags with the left button in a few steps, as a hand would.
  void Drag(QPoint from, QPoint to) {
    Press(from);
    for (int step = 1; step <= 4; ++step) {
      // QPoint times step divided by 4 gives four evenly spaced points, the last one being the
      // target.
      Send(QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, Qt::LeftButton);
    }
    Release(to);
  }

  QPoint Center(int position) const { return bar_.Layout().ItemRect(position).center(); }
  QPoint CloseCenter(int position) const { return bar_.Layout().CloseRect(position).center(); }
  // A point between the new-tab button's right edge and the list button's left edge, at the list
  // button's height, where no tab item lies.
  QPoint EmptySpace() const {
    const TabStripLayout layout = bar_.Layout();
    return {(layout.ButtonRect(Button::kNewTab).right() + layout.ButtonRect(Button::kList).left()) / 2,
            layout.ButtonRect(Button::kList).center().y()};
  }

  QStringList Titles() const {
    QStringList titles;
    for (int i = 0; i < model_.Count(); ++i) titles << model_.TitleAt(i);
    return titles;
  }
  QString ActiveTitle() const { return model_.TitleAt(model_.ActivePosition()); }

  // The menu the last click opened.
  QMenu* OpenMenu() const {
    // Returns the first visible menu among the bar's children, so a test must close one menu
    // before opening another.
    for (QMenu* menu : bar_.findChildren<QMenu*>()) {
      if (menu->isVisible()) return menu;
    }
    return nullptr;
  }
  // Menu actions carry their command id, or a tab's list id, in data().
  static QAction* ActionFor(QMenu* menu, int id) {
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator() && action->data().toInt() == id) return action;
    }
    return nullptr;
  }

  TabModel model_;
  XTabBar bar_{&model_};
};

TEST_F(XTabBarTest, ClickActivates) {
  ASSERT_EQ(model_.ActivePosition(), 2);
  Click(Center(0));
  EXPECT_EQ(model_.ActivePosition(), 0);
}

TEST_F(XTabBarTest, MiddleClickOrDoubleClickClosesTheTab) {
  Click(Center(0), Qt::MiddleButton);
  EXPECT_EQ(Titles(), QStringList({"乙", "丙"}));
  // The middle click closed 甲, leaving 乙 at 0 and 丙 at 1, so the double click hits 丙.
  DoubleClick(Center(1));
  EXPECT_EQ(Titles(), QStringList({"乙"}));
}

// pressed is the position whose close button is pressed. release_over_it chooses between releasing
// on that button and releasing on the item's centre, which cancels the close.
struct CloseButtonCase {
  const char* name;
  int pressed;
  bool release_over_it;
  QStringList after;
  QString active_after;
};

class CloseButtonTest : public XTabBarTest, public ::testing::WithParamInterface<CloseButtonCase> {};

TEST_P(CloseButtonTest, ClosesOnReleaseOverThePressedButton) {
  const CloseButtonCase& c = GetParam();
  const QPoint close = CloseCenter(c.pressed);
  Press(close);
  EXPECT_EQ(model_.Count(), 3) << "pressing only marks the button";
  EXPECT_EQ(ActiveTitle(), "丙") << "pressing a close button activates nothing";
  Release(c.release_over_it ? close : Center(c.pressed));
  EXPECT_EQ(Titles(), c.after);
  EXPECT_EQ(ActiveTitle(), c.active_after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseButtonTest,
    ::testing::Values(CloseButtonCase{"Active", 2, true, {"甲", "乙"}, "乙"},
                      CloseButtonCase{"ActiveReleasedElsewhere", 2, false, {"甲", "乙", "丙"}, "丙"},
                      CloseButtonCase{"Inactive", 0, true, {"乙", "丙"}, "丙"}),
    [](const auto& info) { return std::string(info.param.name); });

// The empty-space right click, double click and middle click, plus the new-tab button, each send
// kCmdNewTab with -1 for "no tab"; the tab count stays at 3 because the frame opens tabs.
TEST_F(XTabBarTest, EmptyStripAndNewTabButtonAskForANewTab) {
  QSignalSpy commands(&bar_, &XTabBar::CommandRequested);
  Click(EmptySpace(), Qt::RightButton);
  DoubleClick(EmptySpace());
  Click(EmptySpace(), Qt::MiddleButton);
  Click(bar_.Layout().ButtonRect(Button::kNewTab).center());
  ASSERT_EQ(commands.size(), 4);
  for (const QList<QVariant>& command : commands) {
    EXPECT_EQ(command, QVariantList({kCmdNewTab, -1}));
  }
  EXPECT_EQ(model_.Count(), 3);
}

TEST_F(XTabBarTest, DragReordersAndTheDraggedTabStaysActive) {
  const QRect last = bar_.Layout().ItemRect(2);
  // Pressing 甲 activates it, and releasing over the right end of the last item puts it after 丙.
  Drag(Center(0), QPoint(last.right() - 5, last.center().y()));
  EXPECT_EQ(Titles(), QStringList({"乙", "丙", "甲"}));
  EXPECT_EQ(ActiveTitle(), "甲");
}

// detaches tells whether DetachRequested is expected; the cases 99 and 101 bracket the distance at
// which a drop stops being a reorder.
struct DropCase {
  int below;  // pixels below the strip's bottom edge
  bool detaches;
};

class DropBelowTest : public XTabBarTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropBelowTest, FarBelowDetachesNearBelowReorders) {
  QSignalSpy detached(&bar_, &XTabBar::DetachRequested);
  const QRect second = bar_.Layout().ItemRect(1);
  // The drop x lies over the second item, so a drop that does not detach moves 甲 after 乙.
  Drag(Center(0), QPoint(second.right() - 5, bar_.height() + GetParam().below));
  if (GetParam().detaches) {
    ASSERT_EQ(detached.size(), 1);
    // DetachRequested carries the dragged tab's position.
    EXPECT_EQ(detached.front().front().toInt(), 0);
    EXPECT_EQ(Titles(), kTitles) << "the frame closes the detached tab";
  } else {
    EXPECT_TRUE(detached.isEmpty());
    EXPECT_EQ(Titles(), QStringList({"乙", "甲", "丙"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DropBelowTest,
                         ::testing::Values(DropCase{80, false}, DropCase{120, true},
                                           DropCase{99, false}, DropCase{101, true}));

struct NoDragCase {
  int count;
  bool locked;
};

class NoDragTest : public XTabBarTest, public ::testing::WithParamInterface<NoDragCase> {};

// Each case removes tabs from the end until count remain, then tries a far drop below and a
// sideways drag. Neither a lock with three tabs nor a single unlocked tab may reorder or detach
// anything.
TEST_P(NoDragTest, NeitherReordersNorDetaches) {
  while (model_.Count() > GetParam().count) model_.Close(model_.Count() - 1);
  model_.SetLocked(GetParam().locked);
  const QStringList before = Titles();
  QSignalSpy detached(&bar_, &XTabBar::DetachRequested);
  Drag(Center(0), QPoint(Center(0).x() + 300, bar_.height() + 200));
  Drag(Center(0), QPoint(bar_.width() - 200, Center(0).y()));
  EXPECT_TRUE(detached.isEmpty());
  EXPECT_EQ(Titles(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoDragTest,
                         ::testing::Values(NoDragCase{3, true}, NoDragCase{1, false}));

struct MenuItem {
  int id;
  QString text;
  bool checkable;

  // Defaulted equality lets EXPECT_EQ compare whole menus, and PrintTo shows a failing item as its
  // id, text and checkable mark.
  bool operator==(const MenuItem&) const = default;
};

void PrintTo(const MenuItem& item, std::ostream* out) {
  *out << item.id << " " << item.text.toStdString() << (item.checkable ? " (checkable)" : "");
}

TEST_F(XTabBarTest, RightClickOnATabOpensTheStripMenu) {
  Click(Center(0), Qt::RightButton);
  QMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  std::vector<MenuItem> items;
  for (QAction* action : menu->actions()) {
    if (!action->isSeparator()) {
      items.push_back({action->data().toInt(), action->text(), action->isCheckable()});
    }
  }
  // The six strip commands come first, then one entry per tab whose id is its position plus one,
  // as the TabListEntry case (id 2 activating 乙 at position 1) bears out.
  const std::vector<MenuItem> expected = {
      {kCmdCloseTab, "关闭当前标签", false},       {kCmdCloseOtherTabs, "关闭其它标签", false},
      {kCmdCloseAllTabs, "关闭所有标签", false},   {kCmdLockTabs, "锁定所有标签", true},
      {kCmdAddToFavorites, "添加到收藏夹", false}, {kCmdToggleHomePage, "设置为主页", false},
      {1, "甲", false},                             {2, "乙", false},
      {3, "丙", false}};
  EXPECT_EQ(items, expected);
  EXPECT_FALSE(ActionFor(menu, kCmdLockTabs)->isChecked());
  EXPECT_FALSE(ActionFor(menu, kCmdAddToFavorites)->isEnabled()) << "no favorites yet";
  EXPECT_EQ(model_.ActivePosition(), 2) << "a right click activates nothing";
}

TEST_F(XTabBarTest, StripMenuShowsTheLockAndTheHomePageState) {
  model_.SetLocked(true);
  const QString home = model_.AddressAt(1);
  // The home-page test is a predicate on an address, checked against the right-clicked tab, so the
  // entry's text differs between tab 1 and tab 0.
  bar_.SetHomePageTest([home](const QString& address) { return address == home; });

  Click(Center(1), Qt::RightButton);
  QMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(ActionFor(menu, kCmdLockTabs)->isChecked());
  EXPECT_EQ(ActionFor(menu, kCmdToggleHomePage)->text(), "从主页里删除");
  // Closing this menu keeps OpenMenu from finding it after the next right click.
  menu->close();

  Click(Center(0), Qt::RightButton);
  menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(ActionFor(menu, kCmdToggleHomePage)->text(), "设置为主页");
}

// clicked is the right-clicked position, and active_after checks that no command changes the
// active tab by itself.
struct MenuCommandCase {
  const char* name;
  int clicked;
  int id;
  QString active_after;
  bool requested;  // sent to the frame with the clicked tab
};

class StripMenuCommandTest : public XTabBarTest,
                             public ::testing::WithParamInterface<MenuCommandCase> {};

// The strip runs none of its menu's commands itself: the frame's router does,
// with the right-clicked tab. Only the list of open tabs is a click on a tab.
TEST_P(StripMenuCommandTest, GoesToTheFrameWithTheClickedTab) {
  const MenuCommandCase& c = GetParam();
  QSignalSpy commands(&bar_, &XTabBar::CommandRequested);
  Click(Center(c.clicked), Qt::RightButton);
  QMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  // Every case leaves the titles unchanged because the bar only forwards commands. FavoritesNotYet
  // expects nothing, its action being the disabled one, and TabListEntry activates its tab
  // directly.
  ActionFor(menu, c.id)->trigger();
  EXPECT_EQ(Titles(), kTitles);
  EXPECT_EQ(ActiveTitle(), c.active_after);
  if (!c.requested) {
    EXPECT_TRUE(commands.isEmpty());
  } else {
    ASSERT_EQ(commands.size(), 1);
    // The command carries the right-clicked position, not the active one: clicked 0 is sent while
    // 丙 at 2 is active.
    EXPECT_EQ(commands.front(), QVariantList({c.id, c.clicked}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StripMenuCommandTest,
    ::testing::Values(MenuCommandCase{"CloseClicked", 0, kCmdCloseTab, "丙", true},
                      MenuCommandCase{"CloseOthers", 0, kCmdCloseOtherTabs, "丙", true},
                      MenuCommandCase{"CloseAll", 1, kCmdCloseAllTabs, "丙", true},
                      MenuCommandCase{"Lock", 0, kCmdLockTabs, "丙", true},
                      MenuCommandCase{"FavoritesNotYet", 1, kCmdAddToFavorites, "丙", false},
                      MenuCommandCase{"HomePage", 1, kCmdToggleHomePage, "丙", true},
                      MenuCommandCase{"TabListEntry", 0, 2, "乙", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(XTabBarTest, MenuCommandIsDroppedWhenItsTabHasGone) {
  QSignalSpy commands(&bar_, &XTabBar::CommandRequested);
  Click(Center(0), Qt::RightButton);
  QMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  // Closing tab 0 while the menu is open removes the tab the menu was opened for.
  model_.Close(0);
  ActionFor(menu, kCmdCloseTab)->trigger();
  EXPECT_TRUE(commands.isEmpty()) << "no other tab is closed in its place";
}

QIcon RedIcon() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::red);
  return QIcon(pixmap);
}

TEST_F(XTabBarTest, TabListButtonListsTabsWithTheirIcons) {
  const QIcon red = RedIcon();
  bar_.SetTabIcon(1, red);
  // Moving tab 1 to 0 after setting its icon checks that the icon goes with the tab rather than
  // with the position.
  model_.Move(1, 0);
  Click(bar_.Layout().ButtonRect(Button::kList).center());
  QMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 3);
  EXPECT_EQ(menu->actions().at(0)->text(), "乙");
  // Equal cacheKey values identify the same QIcon as the one passed to SetTabIcon.
  EXPECT_EQ(menu->actions().at(0)->icon().cacheKey(), red.cacheKey()) << "icons follow their tab";
  EXPECT_NE(menu->actions().at(1)->icon().cacheKey(), red.cacheKey());
  EXPECT_FALSE(menu->actions().at(1)->icon().isNull()) << "a default page icon";
  // List id 1 is position 0, where 乙 now sits.
  ActionFor(menu, 1)->trigger();
  EXPECT_EQ(ActiveTitle(), "乙");
}

TEST_F(XTabBarTest, ScrollButtonsAppearWhenTabsOverflowAndScroll) {
  EXPECT_TRUE(bar_.Layout().ButtonRect(Button::kScrollLeft).isEmpty());
  // 23 tabs do not fit in 900 pixels, so scroll buttons appear and the view keeps the last opened,
  // active tab in sight.
  for (int i = 0; i < 20; ++i) model_.OpenTab(model_.Count(), QStringLiteral("http://x.cn/%1").arg(i), true);
  const TabStripLayout layout = bar_.Layout();
  ASSERT_FALSE(layout.ButtonRect(Button::kScrollLeft).isEmpty());
  EXPECT_TRUE(layout.IsShown(model_.ActivePosition()));
  const int first = model_.FirstVisible();
  ASSERT_GT(first, 0);
  // Each scroll button click moves the first visible item by one.
  Click(layout.ButtonRect(Button::kScrollLeft).center());
  EXPECT_EQ(model_.FirstVisible(), first - 1);
  Click(layout.ButtonRect(Button::kScrollRight).center());
  EXPECT_EQ(model_.FirstVisible(), first);
}

TEST_F(XTabBarTest, SpinnerRunsOnlyWhileATabLoads) {
  EXPECT_FALSE(bar_.IsSpinning());
  model_.SetLoading(1, TabModel::Loading::kLoading);
  EXPECT_TRUE(bar_.IsSpinning());
  // kAlmostDone still counts as loading; only kNone stops the spinner.
  model_.SetLoading(1, TabModel::Loading::kAlmostDone);
  EXPECT_TRUE(bar_.IsSpinning());
  model_.SetLoading(1, TabModel::Loading::kNone);
  EXPECT_FALSE(bar_.IsSpinning());
  model_.SetLoading(0, TabModel::Loading::kLoading);
  // Closing the only loading tab stops the spinner too, without any kNone.
  model_.Close(0);
  EXPECT_FALSE(bar_.IsSpinning());
}

}  // namespace
