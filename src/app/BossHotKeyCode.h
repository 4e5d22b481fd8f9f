#pragma once

#include <QKeyCombination>
#include <optional>

// The stored form of the boss hot key ("PrivacySet"/"BossHotKey"): the low 16
// bits hold the modifier flags (1 Alt, 2 Ctrl, 4 Shift, 8 Win), the high 16
// bits the key's virtual-key code. Keys of the numeric keypad carry
// Qt::KeypadModifier on the Qt side.
namespace boss_hot_key {

inline constexpr int kAlt = 1;
inline constexpr int kCtrl = 2;
inline constexpr int kShift = 4;
inline constexpr int kWin = 8;

// Nothing when the code names no key we know, or no modifier at all.
std::optional<QKeyCombination> ToKeys(int stored);
// Nothing for a key without a virtual-key code or without a modifier (a bare
// key would take that key from every program). A shifted symbol is stored as
// its unshifted key with Shift ("Shift+!" is Shift and the key "1").
std::optional<int> FromKeys(QKeyCombination keys);

}  // namespace boss_hot_key
