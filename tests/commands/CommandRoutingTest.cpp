/*
 * Tests that CommandRouter offers each command to its handlers in a fixed stage order, whatever
 * order they were added in. They also check that a pending handler answers for a command until a
 * real handler is added ahead of it, and that a tab number reaches the handler that takes it. The
 * rest checks that the accelerator table turns exact key combinations into commands and binds no
 * key twice. RecordingHandler and TabRecordingHandler stand in for real handlers; they only record
 * what reached them.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <map>

#include "commands/AcceleratorTable.h"
#include "commands/CommandRouter.h"
#include "commands/Commands.h"
#include "commands/PendingCommands.h"

namespace {

// Takes a fixed set of commands and remembers which ones it ran.
class RecordingHandler : public CommandHandler {
 public:
  // ids_ is the only set of commands this handler claims, and checked_ becomes the checked flag of
  // every state it reports.
  explicit RecordingHandler(QSet<int> ids, bool checked = false) : ids_(std::move(ids)), checked_(checked) {}
  // Always succeeds, so whether Route returns true depends only on whether some stage claimed the
  // command.
  bool HandleCommand(int id) override {
    ran.append(id);
    return true;
  }
  bool Handles(int id) const override { return ids_.contains(id); }
  // Every command is reported enabled, so a disabled state seen through the router can only come
  // from the pending handler or from no handler at all.
  State StateOf(int) const override { return {true, checked_}; }

  QList<int> ran;

 private:
  QSet<int> ids_;
  bool checked_;
};

// frame and rest both claim kCmdNewTab and frame is added last, yet frame receives it, so stage
// order decides and registration order does not. rest and pending both claim kCmdPrint and rest
// receives it, so the kRest stage comes before kPending.
TEST(CommandRouterTest, OffersCommandsInStageOrderWhateverTheRegistrationOrder) {
  RecordingHandler rest({kCmdNewTab, kCmdPrint});
  RecordingHandler frame({kCmdNewTab});
  RecordingHandler favorites({42, 25000});
  PendingCommands pending({kCmdPrint, kCmdSavePage});
  CommandRouter router;
  router.Add(CommandRouter::Stage::kPending, &pending);
  router.Add(CommandRouter::Stage::kRest, &rest);
  router.Add(CommandRouter::Stage::kFavorites, &favorites);
  router.Add(CommandRouter::Stage::kFrame, &frame);

  EXPECT_TRUE(router.Route(kCmdNewTab));
  EXPECT_TRUE(router.Route(kCmdPrint));
  // favorites claims 25000 through Handles, yet the router never offers it, so the router itself
  // filters by range.
  EXPECT_TRUE(router.Route(42));
  // The favorites take only identifiers below 20000.
  EXPECT_FALSE(router.Route(25000));
  EXPECT_EQ(frame.ran, QList<int>({kCmdNewTab}));
  EXPECT_EQ(rest.ran, QList<int>({kCmdPrint}));
  EXPECT_EQ(favorites.ran, QList<int>({42}));

  // A feature that arrives takes its command from the pending handler.
  EXPECT_FALSE(router.StateOf(kCmdSavePage).enabled);
  RecordingHandler saving({kCmdSavePage}, true);
  // Added at kRest, ahead of kPending, so its state (enabled and checked, from the true passed
  // above) replaces the pending answer.
  router.Add(CommandRouter::Stage::kRest, &saving);
  EXPECT_TRUE(router.StateOf(kCmdSavePage).enabled);
  EXPECT_TRUE(router.StateOf(kCmdSavePage).checked);
  // Removing the handler brings back the pending handler's disabled answer.
  router.Remove(&saving);
  EXPECT_FALSE(router.StateOf(kCmdSavePage).enabled);
  // A command that no stage claims is disabled and cannot be routed.
  EXPECT_FALSE(router.StateOf(12345).enabled);
  EXPECT_FALSE(router.Route(12345));
}

// Also remembers the tab each command was aimed at.
class TabRecordingHandler : public RecordingHandler {
 public:
  using RecordingHandler::RecordingHandler;
  // Calls the inherited HandleCommandFor, which the expectations below show ends in HandleCommand,
  // so ran and tabs stay in step.
  bool HandleCommandFor(int id, int tab) override {
    tabs.append(tab);
    return RecordingHandler::HandleCommandFor(id, tab);
  }

  QList<int> tabs;
};

TEST(CommandRouterTest, ACommandReachesItsHandlerWithTheTabItConcerns) {
  TabRecordingHandler tabs({kCmdCloseTab, kCmdNewTab});
  RecordingHandler rest({kCmdPrint});
  PendingCommands pending({kCmdAddToFavorites});
  CommandRouter router;
  router.Add(CommandRouter::Stage::kPending, &pending);
  router.Add(CommandRouter::Stage::kRest, &rest);
  router.Add(CommandRouter::Stage::kTabs, &tabs);

  EXPECT_TRUE(router.Route(kCmdCloseTab, 2));
  // With no tab given, the handler receives kActiveTab, as the second entry of tabs shows.
  EXPECT_TRUE(router.Route(kCmdNewTab));
  EXPECT_TRUE(router.Route(kCmdCloseTab, 0));
  // A handler of commands for the active tab gets them as before.
  EXPECT_TRUE(router.Route(kCmdPrint));
  // A command whose feature is not there yet is still taken, tab or not.
  EXPECT_TRUE(router.Route(kCmdAddToFavorites, 1));
  EXPECT_EQ(tabs.ran, QList<int>({kCmdCloseTab, kCmdNewTab, kCmdCloseTab}));
  // Tab 0 is passed through as given and is not confused with "no tab".
  EXPECT_EQ(tabs.tabs, QList<int>({2, kActiveTab, 0}));
  EXPECT_EQ(rest.ran, QList<int>({kCmdPrint}));
}

TEST(AcceleratorTableTest, KeysReachTheirCommands) {
  struct Case {
    QKeyCombination keys;
    int command;
  };
  const Qt::KeyboardModifiers ctrl_pad = Qt::ControlModifier | Qt::KeypadModifier;
  // An entry with command 0 means the combination must map to no command. Modifiers must match
  // exactly, so Ctrl+N and Ctrl+Shift+N are different keys. The keypad modifier is part of the
  // key, so the keypad zoom keys need it.
  const Case cases[] = {
      {QKeyCombination(Qt::ControlModifier, Qt::Key_T), kCmdNewTab},
      {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_N), kCmdDuplicateTab},
      {QKeyCombination(Qt::ControlModifier, Qt::Key_N), kCmdOpenBlankTab},
      {QKeyCombination(Qt::AltModifier, Qt::Key_C), kCmdCloseActiveTab},
      {QKeyCombination(Qt::ControlModifier, Qt::Key_W), kCmdCloseActiveTab},
      {QKeyCombination(Qt::ControlModifier, Qt::Key_Tab), kCmdNextTab},
      {QKeyCombination(Qt::ControlModifier, Qt::Key_Equal), kCmdZoomIn},
      {QKeyCombination(ctrl_pad, Qt::Key_Plus), kCmdZoomIn},
      {QKeyCombination(ctrl_pad, Qt::Key_Minus), kCmdZoomOut},
      {QKeyCombination(ctrl_pad, Qt::Key_Slash), kCmdZoomReset},
      {QKeyCombination(Qt::ShiftModifier, Qt::Key_F5), kCmdRefreshAll},
      {QKeyCombination(Qt::ControlModifier, Qt::Key_F5), kCmdRefreshCompletely},
      {QKeyCombination(Qt::NoModifier, Qt::Key_F5), kCmdRefreshKey},
      // The keypad's Home (Num Lock off) is Home.
      {QKeyCombination(Qt::AltModifier | Qt::KeypadModifier, Qt::Key_Home), kCmdHomeSite},
      {QKeyCombination(Qt::AltModifier, Qt::Key_Backspace), kCmdEditUndo},
      {QKeyCombination(Qt::NoModifier, Qt::Key_Backspace), kCmdBack},
      {QKeyCombination(Qt::AltModifier, Qt::Key_Left), kCmdBack},
      {QKeyCombination(Qt::AltModifier, Qt::Key_Right), kCmdForward},
      {QKeyCombination(Qt::NoModifier, Qt::Key_Escape), kCmdStop},
      {QKeyCombination(Qt::ControlModifier, Qt::Key_L), kCmdFocusAddress},
      {QKeyCombination(ctrl_pad, Qt::Key_0), kCmdZoomReset},
      {QKeyCombination(Qt::ControlModifier, Qt::Key_8), kCmdSelectTab8},
      {QKeyCombination(Qt::ControlModifier, Qt::Key_9), kCmdSelectLastTab},
      {QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert), kCmdEditPaste},
      // Not accelerators: a modifier more or less is another key.
      {QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_T), 0},
      {QKeyCombination(Qt::NoModifier, Qt::Key_T), 0},
      {QKeyCombination(Qt::ControlModifier, Qt::Key_C), 0},
      {QKeyCombination(Qt::ControlModifier, Qt::Key_V), 0},
  };
  for (const Case& c : cases) {
    // The combined integer form is printed so that a failing case can be identified.
    EXPECT_EQ(accelerators::CommandFor(c.keys), c.command) << c.keys.toCombined();
  }
}

TEST(AcceleratorTableTest, NoKeyIsBoundTwice) {
  std::map<int, int> seen;
  // The map is keyed by the combined key value. emplace fails on a repeat, and the message then
  // names both commands bound to that key.
  for (const Accelerator& accelerator : accelerators::Table()) {
    const auto [it, inserted] = seen.emplace(accelerator.keys.toCombined(), accelerator.command);
    EXPECT_TRUE(inserted) << "key " << accelerator.keys.toCombined() << " sends " << it->second << " and "
                          << accelerator.command;
  }
}

}  // namespace
