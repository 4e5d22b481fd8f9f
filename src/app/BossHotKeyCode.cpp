/*
 * Converts between the stored boss-key integer and Qt key combinations. KeyOfCode maps a
 * virtual-key code to a Qt key: digits, letters, keypad digits and F1..F24 come from ranges, and
 * the rest come from the named-key table. CodeOfKey does the reverse and prefers keypad entries
 * when the keypad flag is set. ToKeys splits the stored value and builds Qt modifiers. FromKeys
 * first folds shifted US symbols back to their base key. Both refuse a key that has none of Alt,
 * Ctrl, Shift or Win.
 */
#include "app/BossHotKeyCode.h"

#include <algorithm>

namespace boss_hot_key {
namespace {

// One virtual-key code with its Qt key; keypad separates twins such as Key_Minus, which is 0x6D on
// the keypad and 0xBD on the main keyboard.
struct VirtualKey {
  int code;
  Qt::Key key;
  bool keypad;
};

// Keys whose virtual-key code is not their character.
constexpr VirtualKey kNamedKeys[] = {
    {0x08, Qt::Key_Backspace, false}, {0x09, Qt::Key_Tab, false},      {0x0D, Qt::Key_Return, false},
    {0x13, Qt::Key_Pause, false},     {0x1B, Qt::Key_Escape, false},   {0x20, Qt::Key_Space, false},
    {0x21, Qt::Key_PageUp, false},    {0x22, Qt::Key_PageDown, false}, {0x23, Qt::Key_End, false},
    {0x24, Qt::Key_Home, false},      {0x25, Qt::Key_Left, false},     {0x26, Qt::Key_Up, false},
    {0x27, Qt::Key_Right, false},     {0x28, Qt::Key_Down, false},     {0x2D, Qt::Key_Insert, false},
    {0x2E, Qt::Key_Delete, false},    {0x6A, Qt::Key_Asterisk, true},  {0x6B, Qt::Key_Plus, true},
    {0x6D, Qt::Key_Minus, true},      {0x6E, Qt::Key_Period, true},    {0x6F, Qt::Key_Slash, true},
    {0xBA, Qt::Key_Semicolon, false}, {0xBB, Qt::Key_Equal, false},    {0xBC, Qt::Key_Comma, false},
    {0xBD, Qt::Key_Minus, false},     {0xBE, Qt::Key_Period, false},   {0xBF, Qt::Key_Slash, false},
    {0xC0, Qt::Key_QuoteLeft, false}, {0xDB, Qt::Key_BracketLeft, false},
    {0xDC, Qt::Key_Backslash, false}, {0xDD, Qt::Key_BracketRight, false},
    {0xDE, Qt::Key_Apostrophe, false},
};

// What Shift turns a key of a US keyboard into, back to the key itself.
constexpr std::pair<Qt::Key, Qt::Key> kShiftedSymbols[] = {
    {Qt::Key_Exclam, Qt::Key_1},        {Qt::Key_At, Qt::Key_2},
    {Qt::Key_NumberSign, Qt::Key_3},    {Qt::Key_Dollar, Qt::Key_4},
    {Qt::Key_Percent, Qt::Key_5},       {Qt::Key_AsciiCircum, Qt::Key_6},
    {Qt::Key_Ampersand, Qt::Key_7},     {Qt::Key_Asterisk, Qt::Key_8},
    {Qt::Key_ParenLeft, Qt::Key_9},     {Qt::Key_ParenRight, Qt::Key_0},
    {Qt::Key_Underscore, Qt::Key_Minus}, {Qt::Key_Plus, Qt::Key_Equal},
    {Qt::Key_BraceLeft, Qt::Key_BracketLeft}, {Qt::Key_BraceRight, Qt::Key_BracketRight},
    {Qt::Key_Bar, Qt::Key_Backslash},   {Qt::Key_Colon, Qt::Key_Semicolon},
    {Qt::Key_QuoteDbl, Qt::Key_Apostrophe}, {Qt::Key_Less, Qt::Key_Comma},
    {Qt::Key_Greater, Qt::Key_Period},  {Qt::Key_Question, Qt::Key_Slash},
    {Qt::Key_AsciiTilde, Qt::Key_QuoteLeft},
};

// Function keys run consecutively: 0x70 is F1 and 0x70 + 23 = 0x87 is F24.
constexpr int kFirstFunctionCode = 0x70;  // F1 .. F24
constexpr int kFunctionKeys = 24;
// Keypad digits 0..9 are codes 0x60..0x69.
constexpr int kFirstKeypadDigitCode = 0x60;

std::optional<VirtualKey> KeyOfCode(int code) {
  // Digits and capital letters share their code with the ASCII character and with Qt::Key, so 0x41
  // becomes Qt::Key_A directly.
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) return VirtualKey{code, Qt::Key(code), false};
  // Example: 0x63 gives Key_0 + 3 = Key_3, marked as keypad.
  if (code >= kFirstKeypadDigitCode && code < kFirstKeypadDigitCode + 10)
    return VirtualKey{code, Qt::Key(Qt::Key_0 + code - kFirstKeypadDigitCode), true};
  if (code >= kFirstFunctionCode && code < kFirstFunctionCode + kFunctionKeys)
    return VirtualKey{code, Qt::Key(Qt::Key_F1 + code - kFirstFunctionCode), false};
  // Linear search of the named table; the first entry with the code wins.
  const auto* named = std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                                   [code](const VirtualKey& entry) { return entry.code == code; });
  if (named == std::end(kNamedKeys)) return std::nullopt;
  return *named;
}

std::optional<int> CodeOfKey(Qt::Key key, bool keypad) {
  // Must come before the plain digit rule, or keypad 3 would store as 0x33 instead of 0x63.
  if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9) return kFirstKeypadDigitCode + (key - Qt::Key_0);
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return int(key);
  if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kFunctionKeys) return kFirstFunctionCode + (key - Qt::Key_F1);
  // A keypad key with no code of its own is its main-keyboard twin.
  for (const bool want_keypad : {keypad, false}) {
    const auto* named = std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys), [&](const VirtualKey& entry) {
      return entry.key == key && entry.keypad == want_keypad;
    });
    if (named != std::end(kNamedKeys)) return named->code;
  }
  return std::nullopt;
}

}  // namespace

std::optional<QKeyCombination> ToKeys(int stored) {
  // Example: stored 0x00410003 gives code 0x41 (Key_A) and flags 3 (Alt + Ctrl).
  const int flags = stored & 0xFFFF;
  const std::optional<VirtualKey> key = KeyOfCode((stored >> 16) & 0xFFFF);
  // Flags carrying only unknown bits, such as 16, count as no modifier.
  if (!key || (flags & (kAlt | kCtrl | kShift | kWin)) == 0) return std::nullopt;
  Qt::KeyboardModifiers modifiers;
  if (flags & kAlt) modifiers |= Qt::AltModifier;
  if (flags & kCtrl) modifiers |= Qt::ControlModifier;
  if (flags & kShift) modifiers |= Qt::ShiftModifier;
  if (flags & kWin) modifiers |= Qt::MetaModifier;
  // Adding KeypadModifier lets FromKeys map the key back to its keypad code.
  if (key->keypad) modifiers |= Qt::KeypadModifier;
  return QKeyCombination(modifiers, key->key);
}

std::optional<int> FromKeys(QKeyCombination keys) {
  const Qt::KeyboardModifiers modifiers = keys.keyboardModifiers();
  Qt::Key key = keys.key();
  int flags = 0;
  if (modifiers & Qt::AltModifier) flags |= kAlt;
  if (modifiers & Qt::ControlModifier) flags |= kCtrl;
  if (modifiers & Qt::ShiftModifier) flags |= kShift;
  if (modifiers & Qt::MetaModifier) flags |= kWin;
  // Keypad keys are never folded through the shifted-symbol table.
  const bool keypad = modifiers & Qt::KeypadModifier;
  // Example: Shift + Key_Exclam becomes Key_1, code 0x31, stored as (0x31 << 16) | 4 = 0x310004.
  // Without Shift, Key_Exclam finds no code and gives nothing.
  if (!keypad && (flags & kShift)) {
    const auto* shifted = std::find_if(std::begin(kShiftedSymbols), std::end(kShiftedSymbols),
                                       [key](const auto& pair) { return pair.first == key; });
    if (shifted != std::end(kShiftedSymbols)) key = shifted->second;
  }
  const std::optional<int> code = CodeOfKey(key, keypad);
  // A missing code or missing modifier each gives nothing.
  if (!code || flags == 0) return std::nullopt;
  return (*code << 16) | flags;
}

}  // namespace boss_hot_key
