/*
 * Maps key combinations to command ids through one fixed table that is searched in order. Lookup
 * by keys tries the exact combination first; when the keypad modifier is set, it then retries
 * without that modifier, so keypad keys fall back to the main keyboard's entries unless they have
 * their own. KeysOf goes the other way and gives the first combination listed for a command, and
 * TextFieldsFirst reports the entries whose third field is set: plain Backspace and plain Escape.
 */
#include "commands/AcceleratorTable.h"

#include <algorithm>

#include "commands/Commands.h"

namespace accelerators {
namespace {

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrlPad = Qt::ControlModifier | Qt::KeypadModifier;
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;

// constexpr, so the table below is built at compile time.
constexpr QKeyCombination Keys(Qt::KeyboardModifiers modifiers, Qt::Key key) { return QKeyCombination(modifiers, key); }

// Row order matters: lookups return the first match, e.g. KeysOf(kCmdCloseActiveTab) gives Ctrl+W
// rather than Alt+C. Ctrl+2 to Ctrl+7 use ids counted up from kCmdSelectTab1, while Ctrl+8 and
// Ctrl+9 name their own ids.
constexpr Accelerator kTable[] = {
    {Keys(kCtrl, Qt::Key_T), kCmdNewTab},
    {Keys(kCtrl, Qt::Key_N), kCmdOpenBlankTab},
    {Keys(kCtrlShift, Qt::Key_N), kCmdDuplicateTab},
    {Keys(kCtrl, Qt::Key_O), kCmdOpenLocalFile},
    {Keys(kCtrl, Qt::Key_S), kCmdSavePage},
    {Keys(kCtrl, Qt::Key_M), kCmdPagePicture},
    {Keys(kCtrl, Qt::Key_W), kCmdCloseActiveTab},
    {Keys(kAlt, Qt::Key_C), kCmdCloseActiveTab},
    {Keys(kCtrl, Qt::Key_E), kCmdReopenClosedPage},
    {Keys(kCtrl, Qt::Key_P), kCmdPrint},
    {Keys(kAlt, Qt::Key_F4), kCmdExit},
    {Keys(kCtrl, Qt::Key_B), kCmdToggleFavoritesBar},
    {Keys(kCtrl, Qt::Key_F), kCmdToggleFindBar},
    {Keys(kCtrlShift, Qt::Key_S), kCmdToggleSideBar},
    {Keys(kCtrl, Qt::Key_D), kCmdAddFavorite},
    {Keys(kAlt, Qt::Key_Q), kCmdFillForm},
    {Keys(kAlt, Qt::Key_L), kCmdSaveForm},
    {Keys(kCtrl, Qt::Key_Escape), kCmdStop},
    {Keys(kNone, Qt::Key_F5), kCmdRefreshKey},
    {Keys(kCtrl, Qt::Key_F5), kCmdRefreshCompletely},
    {Keys(kShift, Qt::Key_F5), kCmdRefreshAll},
    {Keys(kNone, Qt::Key_F1), kCmdHelp},
    {Keys(kNone, Qt::Key_F2), kCmdPreviousTab},
    {Keys(kNone, Qt::Key_F3), kCmdNextTab},
    {Keys(kCtrl, Qt::Key_Tab), kCmdNextTab},
    // Ctrl+Shift+Tab arrives as Backtab: the way back that users expect.
    {Keys(kCtrlShift, Qt::Key_Backtab), kCmdPreviousTab},
    {Keys(kNone, Qt::Key_F4), kCmdAddressList},
    {Keys(kNone, Qt::Key_F6), kCmdNextPane},
    {Keys(kNone, Qt::Key_F11), kCmdFullScreen},
    {Keys(kAlt, Qt::Key_Home), kCmdHomeSite},
    {Keys(kCtrl, Qt::Key_Equal), kCmdZoomIn},
    {Keys(kCtrlPad, Qt::Key_Plus), kCmdZoomIn},
    // Ctrl and the "+" printed above "=" on most keyboards.
    {Keys(kCtrlShift, Qt::Key_Plus), kCmdZoomIn},
    {Keys(kCtrl, Qt::Key_Minus), kCmdZoomOut},
    {Keys(kCtrlPad, Qt::Key_Minus), kCmdZoomOut},
    {Keys(kCtrl, Qt::Key_Slash), kCmdZoomReset},
    {Keys(kCtrlPad, Qt::Key_Slash), kCmdZoomReset},
    {Keys(kAlt, Qt::Key_F), kCmdOpenFileMenu},
    {Keys(kAlt, Qt::Key_E), kCmdOpenEditMenu},
    {Keys(kAlt, Qt::Key_V), kCmdOpenViewMenu},
    {Keys(kAlt, Qt::Key_A), kCmdOpenFavoritesMenu},
    {Keys(kAlt, Qt::Key_T), kCmdOpenToolsMenu},
    {Keys(kAlt, Qt::Key_H), kCmdOpenHelpMenu},
    {Keys(kAlt, Qt::Key_D), kCmdFocusAddress},
    // Keys users know from other browsers, beside the ones above.
    {Keys(kCtrl, Qt::Key_L), kCmdFocusAddress},
    {Keys(kAlt, Qt::Key_Left), kCmdBack},
    {Keys(kAlt, Qt::Key_Right), kCmdForward},
    {Keys(kNone, Qt::Key_Backspace), kCmdBack, true},
    {Keys(kNone, Qt::Key_Escape), kCmdStop, true},
    {Keys(kCtrl, Qt::Key_0), kCmdZoomReset},
    {Keys(kCtrl, Qt::Key_1), kCmdSelectTab1},
    {Keys(kCtrl, Qt::Key_2), kCmdSelectTab1 + 1},
    {Keys(kCtrl, Qt::Key_3), kCmdSelectTab1 + 2},
    {Keys(kCtrl, Qt::Key_4), kCmdSelectTab1 + 3},
    {Keys(kCtrl, Qt::Key_5), kCmdSelectTab1 + 4},
    {Keys(kCtrl, Qt::Key_6), kCmdSelectTab1 + 5},
    {Keys(kCtrl, Qt::Key_7), kCmdSelectTab1 + 6},
    {Keys(kCtrl, Qt::Key_8), kCmdSelectTab8},
    {Keys(kCtrl, Qt::Key_9), kCmdSelectLastTab},
    {Keys(kCtrl, Qt::Key_Z), kCmdEditUndo},
    {Keys(kAlt, Qt::Key_Backspace), kCmdEditUndo},
    {Keys(kShift, Qt::Key_Delete), kCmdEditCut},
    {Keys(kCtrl, Qt::Key_Insert), kCmdEditCopy},
    {Keys(kShift, Qt::Key_Insert), kCmdEditPaste},
};

// Linear search that returns the first entry with equal keys and modifiers, or nullptr.
const Accelerator* FindExactly(QKeyCombination keys) {
  const auto* found = std::find_if(std::begin(kTable), std::end(kTable),
                                   [keys](const Accelerator& entry) { return entry.keys == keys; });
  return found == std::end(kTable) ? nullptr : found;
}

// E.g. Ctrl with keypad Plus matches its own entry, while Ctrl with keypad 5 has none and falls
// back to Ctrl+5, kCmdSelectTab1 + 4. A combination without the keypad modifier gets no second
// try.
const Accelerator* Find(QKeyCombination keys) {
  if (const Accelerator* found = FindExactly(keys)) return found;
  if (!(keys.keyboardModifiers() & Qt::KeypadModifier)) return nullptr;
  return FindExactly(QKeyCombination(keys.keyboardModifiers() & ~Qt::KeypadModifier, keys.key()));
}

}  // namespace

// The whole table, in its row order.
std::span<const Accelerator> Table() { return kTable; }

// Gives 0 when no entry matches.
int CommandFor(QKeyCombination keys) {
  const Accelerator* found = Find(keys);
  return found ? found->command : 0;
}

// False when no entry matches.
bool TextFieldsFirst(QKeyCombination keys) {
  const Accelerator* found = Find(keys);
  return found && found->text_fields_first;
}

// Gives the first row for the command, or nullopt when no key is bound to it.
std::optional<QKeyCombination> KeysOf(int command) {
  const auto* found = std::find_if(std::begin(kTable), std::end(kTable),
                                   [command](const Accelerator& entry) { return entry.command == command; });
  if (found == std::end(kTable)) return std::nullopt;
  return found->keys;
}

// Decided by id alone, whether or not the command has a key: only undo, cut, copy and paste count.
bool IsEditCommand(int command) {
  return command == kCmdEditUndo || command == kCmdEditCut || command == kCmdEditCopy || command == kCmdEditPaste;
}

}  // namespace accelerators
