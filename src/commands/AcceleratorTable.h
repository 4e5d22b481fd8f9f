#pragma once

#include <QKeyCombination>
#include <optional>
#include <span>

// The frame's accelerators: each key combination and the command it sends.
// A key of the numeric keypad carries Qt::KeypadModifier.
struct Accelerator {
  QKeyCombination keys;
  int command;
  // The focused text field or page uses the key itself (Backspace, Esc); the
  // frame runs the command elsewhere, and for a page only when the page
  // left the key unused.
  bool text_fields_first = false;
};

namespace accelerators {

std::span<const Accelerator> Table();

// The command of a pressed key, 0 for none. A keypad key without an entry of
// its own counts as its main-keyboard twin (numpad Home as Home).
int CommandFor(QKeyCombination keys);
// Whether a focused text field or page gets the key before the frame.
bool TextFieldsFirst(QKeyCombination keys);
// The first key bound to `command`, shown beside its menu item.
std::optional<QKeyCombination> KeysOf(int command);
// The standard edit identifiers (undo, cut, copy, paste).
bool IsEditCommand(int command);

}  // namespace accelerators
