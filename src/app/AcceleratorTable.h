#pragma once

#include <QKeyCombination>
#include <optional>
#include <span>

// The frame's accelerators: each key combination and the command it sends.
// A key of the numeric keypad carries Qt::KeypadModifier.
struct Accelerator {
  QKeyCombination keys;
  int command;
};

namespace accelerators {

std::span<const Accelerator> Table();

// The command of a pressed key, 0 for none. A keypad key without an entry of
// its own counts as its main-keyboard twin (numpad Home as Home).
int CommandFor(QKeyCombination keys);
// The first key bound to `command`, shown beside its menu item.
std::optional<QKeyCombination> KeysOf(int command);
// The standard edit identifiers (undo, cut, copy, paste).
bool IsEditCommand(int command);

}  // namespace accelerators
