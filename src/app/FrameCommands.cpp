/*
 * Handles the frame-level commands for the router. HandleCommand first checks Handles, then
 * refuses program pages that the internal scheme does not serve. After that it tries, in turn,
 * opening a program page, toggling a band, an edit action, opening a menu-bar menu, and last a
 * switch over the remaining commands. StateOf reports enabled and checked from the same page
 * check, the band's option and the full-screen mode. Edit sends undo, cut, copy or paste to the
 * focused line edit, or else to the active page.
 */
#include "app/FrameCommands.h"

#include <QApplication>
#include <QLineEdit>
#include <QWebEngineView>
#include <algorithm>

#include "app/FrameBands.h"
#include "app/MainFrame.h"
#include "app/XMenuBar.h"
#include "browsing/BrowserView.h"
#include "browsing/InternalPages.h"
#include "browsing/InternalSchemeHandler.h"
#include "browsing/TabHost.h"
#include "commands/AcceleratorTable.h"
#include "commands/Commands.h"

namespace {

// These are the commands handled here that are not band toggles, edit commands or menu openers;
// Handles accepts those three groups separately.
constexpr int kFrameCommands[] = {
    kCmdExit,          kCmdFullScreen,     kCmdFullScreenMenu, kCmdAbout,           kCmdAddressList,
    kCmdFocusAddress,  kCmdNextPane,       kCmdOptions,        kCmdOpenFormPage,    kCmdRefreshKey,
    kCmdAdFilterSection, kCmdProxySection, kCmdDownloadSection,
};

// The find bar comes with the find feature, which takes its toggle.
bool IsBandToggle(int id) {
  const std::optional<Band> band = frame_bands::BandOfCommand(id);
  // Handles therefore reports false for the find bar's command, and HandleCommand returns false
  // for it before reaching the band step.
  return band && *band != Band::kFindBar;
}

// The program's page a command opens; empty for other commands.
QString PageOfCommand(int id) {
  switch (id) {
    case kCmdOptions:
    case kCmdAdFilterSection:
    case kCmdProxySection:
    case kCmdDownloadSection:
      return internal_pages::kConfig;
    case kCmdOpenFormPage:
      return internal_pages::kForm;
    default:
      return {};
  }
}

}  // namespace

bool FrameCommands::Handles(int id) const {
  return std::find(std::begin(kFrameCommands), std::end(kFrameCommands), id) != std::end(kFrameCommands) ||
         IsBandToggle(id) || accelerators::IsEditCommand(id) || (id >= kCmdOpenFileMenu && id <= kCmdOpenHelpMenu);
}

bool FrameCommands::CanOpenPageOf(int id) const {
  const QString page = PageOfCommand(id);
  // A command without a program page passes; a page command passes only if the internal scheme
  // handler serves that page for the tabs' profile.
  return page.isEmpty() || InternalSchemeHandler::Serves(frame_.Tabs().Profile(), page);
}

CommandHandler::State FrameCommands::StateOf(int id) const {
  // A page command whose page is not served shows as disabled and unchecked.
  if (!CanOpenPageOf(id)) return {false, false};
  if (const std::optional<Band> band = frame_bands::BandOfCommand(id))
    return {true, frame_bands::IsShown(frame_.Config(), *band)};
  if (id == kCmdFullScreen || id == kCmdFullScreenMenu) return {true, frame_.IsFullScreenMode()};
  return {};
}

bool FrameCommands::HandleCommand(int id) {
  if (!Handles(id)) return false;
  // Returns true, so the command is reported as handled although nothing opens.
  if (!CanOpenPageOf(id)) return true;
  if (OpenPageOf(id)) return true;
  if (const std::optional<Band> band = frame_bands::BandOfCommand(id)) {
    frame_.ToggleBand(*band);
    return true;
  }
  if (accelerators::IsEditCommand(id)) {
    Edit(id);
    return true;
  }
  // OpenMenuOf decides which identifiers it opens, and the switch below sees only the rest.
  if (frame_.MenuBar()->OpenMenuOf(id)) return true;
  switch (id) {
    case kCmdExit:
      frame_.close();
      break;
    case kCmdFullScreen:
    case kCmdFullScreenMenu:
      frame_.SetFullScreen(!frame_.IsFullScreenMode());
      break;
    case kCmdAbout:
      frame_.ShowAboutDialog();
      break;
    case kCmdAddressList:
      emit frame_.AddressListRequested();
      break;
    case kCmdFocusAddress:
      frame_.FocusAddressBar();
      break;
    case kCmdNextPane:
      frame_.FocusNextPane();
      break;
    case kCmdRefreshKey:
      // F5 is the menu's "刷新网页(&R)" under another number.
      frame_.Router().Route(kCmdRefresh);
      break;
  }
  return true;
}

bool FrameCommands::OpenPageOf(int id) {
  TabHost& tabs = frame_.Tabs();
  switch (id) {
    case kCmdOptions:
      tabs.OpenTabRightOfActive(internal_pages::kConfig);
      return true;
    case kCmdOpenFormPage:
      tabs.OpenTabRightOfActive(internal_pages::kForm);
      return true;
    case kCmdAdFilterSection:
      OpenOptionsSection(QStringLiteral("m_ads"));
      return true;
    case kCmdProxySection:
      OpenOptionsSection(QStringLiteral("m_proxy"));
      return true;
    case kCmdDownloadSection:
      OpenOptionsSection(QStringLiteral("m_download"));
      return true;
    default:
      return false;
  }
}

void FrameCommands::OpenOptionsSection(const QString& element_id) {
  TabHost& tabs = frame_.Tabs();
  // The section's button is clicked once the options page has loaded.
  if (BrowserView* view = tabs.ViewAt(tabs.OpenTabRightOfActive(internal_pages::kConfig)))
    view->SetPendingClick(element_id);
}

void FrameCommands::Edit(int id) {
  // Edit fields and pages keep their standard edit keys; what arrives here
  // is the rest (Alt+Backspace, or an edit key while a button has focus).
  if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
    if (id == kCmdEditUndo) field->undo();
    else if (id == kCmdEditCut) field->cut();
    else if (id == kCmdEditCopy) field->copy();
    else field->paste();
    return;
  }
  BrowserView* view = frame_.Tabs().ActiveView();
  if (!view) return;
  // Any identifier other than undo, cut and copy falls to paste, both here and in the line-edit
  // branch above.
  const QWebEnginePage::WebAction action = id == kCmdEditUndo  ? QWebEnginePage::Undo
                                           : id == kCmdEditCut ? QWebEnginePage::Cut
                                           : id == kCmdEditCopy ? QWebEnginePage::Copy
                                                                : QWebEnginePage::Paste;
  view->EngineView()->triggerPageAction(action);
}
