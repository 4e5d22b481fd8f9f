/*
 * Sends tab commands to the tab host and its model, and keeps the tab lock and home page settings
 * in the configuration. HandleCommandFor first tries the commands that need no particular tab.
 * Otherwise it resolves the named or active tab to a position and duplicates it, closes it or
 * toggles it as a home page. Handles and StateOf answer from the same fixed set of commands, and
 * the lock command reports the stored lock flag.
 */
#include "browsing/TabCommands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

#include "app/AppConfig.h"
#include "app/ConfigStore.h"
#include "browsing/InternalPages.h"
#include "browsing/TabHost.h"
#include "commands/Commands.h"

namespace {

constexpr int kTabCommands[] = {
    kCmdNewTab,      kCmdOpenBlankTab,   kCmdDuplicateTab,   kCmdOpenClipboard, kCmdCloseActiveTab,
    kCmdCloseTab,    kCmdCloseOtherTabs, kCmdCloseEveryTab,  kCmdCloseAllTabs,  kCmdPreviousTab,
    kCmdNextTab,     kCmdStartPageTab,   kCmdSelectLastTab,  kCmdLockTabs,      kCmdToggleHomePage,
};

}  // namespace

bool TabCommands::Handles(int id) const {
  // The select-tab commands are matched as the id range from kCmdSelectTab1 to kCmdSelectTab8
  // rather than through the table.
  return std::find(std::begin(kTabCommands), std::end(kTabCommands), id) != std::end(kTabCommands) ||
         (id >= kCmdSelectTab1 && id <= kCmdSelectTab8);
}

CommandHandler::State TabCommands::StateOf(int id) const {
  if (id == kCmdLockTabs) return {true, config_.tab_lock != 0};
  return {};
}

int TabCommands::PositionOf(int tab) const {
  const TabModel& model = tabs_.Model();
  const int position = tab == kActiveTab ? model.ActivePosition() : tab;
  return model.IsValid(position) ? position : -1;
}

bool TabCommands::HandleCommandFor(int id, int tab) {
  if (!Handles(id)) return false;
  if (RunWithoutTab(id)) return true;
  // The rest concern one tab; with none (no tab, or the named one has gone) they do nothing.
  const int position = PositionOf(tab);
  if (position < 0) return true;
  TabModel& model = tabs_.Model();
  switch (id) {
    case kCmdDuplicateTab:
      // The copy opens just to the right of the tab it duplicates and becomes active.
      tabs_.OpenTab(position + 1, model.AddressAt(position), true);
      break;
    case kCmdCloseActiveTab:
    case kCmdCloseTab:
      model.Close(position);
      break;
    case kCmdToggleHomePage:
      ToggleHomePage(position);
      break;
  }
  return true;
}

bool TabCommands::RunWithoutTab(int id) {
  TabModel& model = tabs_.Model();
  switch (id) {
    case kCmdNewTab:
      tabs_.OpenTabRightOfActive(internal_pages::kStart);
      return true;
    case kCmdOpenBlankTab:
      tabs_.OpenTabRightOfActive(internal_pages::kAboutBlank);
      return true;
    case kCmdOpenClipboard:
      OpenClipboardText();
      return true;
    case kCmdCloseOtherTabs:
      // Keeps the active tab, whichever tab the menu was opened on.
      model.CloseOthers();
      return true;
    case kCmdCloseEveryTab:
    case kCmdCloseAllTabs:
      tabs_.CloseAll();
      return true;
    case kCmdPreviousTab:
      model.ActivatePrevious();
      return true;
    case kCmdNextTab:
      model.ActivateNext();
      return true;
    case kCmdSelectLastTab:
      // With no tabs, the position passed is -1.
      model.Activate(model.Count() - 1);
      return true;
    case kCmdStartPageTab: {
      // An open start page is activated; otherwise a new one is placed at the end of the strip and
      // activated.
      const int position = model.FindByAddress(internal_pages::kStart);
      if (position >= 0) model.Activate(position);
      else tabs_.OpenTab(model.Count(), internal_pages::kStart, true);
      return true;
    }
    case kCmdLockTabs:
      ToggleLock();
      return true;
    default:
      // Select command n activates position n - 1, so kCmdSelectTab1 gives position 0.
      if (id < kCmdSelectTab1 || id > kCmdSelectTab8) return false;
      // A number past the last tab changes nothing.
      model.Activate(id - kCmdSelectTab1);
      return true;
  }
}

void TabCommands::OpenClipboardText() {
  const QString text = QGuiApplication::clipboard()->text().trimmed();
  tabs_.OpenTabRightOfActive(text.isEmpty() ? internal_pages::kAboutBlank : text);
}

void TabCommands::ToggleLock() {
  // Flips between 0 and 1, so any nonzero stored value counts as locked and turns the lock off.
  config_.tab_lock = config_.tab_lock ? 0 : 1;
  tabs_.Model().SetLocked(config_.tab_lock != 0);
}

void TabCommands::ToggleHomePage(int position) {
  const QString address = tabs_.Model().AddressAt(position);
  // A tab with no address is never added to the list or removed from it.
  if (address.isEmpty()) return;
  if (config_.home_pages.contains(address)) {
    config_.home_pages.removeAll(address);
  } else {
    config_.home_pages.append(address);
    // Adding a page also sets HomeType to 2 and writes it at once, while removing one leaves
    // HomeType as it is; either way the whole list is written afterwards.
    config_.home_type = 2;
    WriteConfigInt(config_, QStringLiteral("Main"), QStringLiteral("HomeType"), config_.home_type);
  }
  WriteHomePages(config_);
}
