/*
 * Supplies the built-in mouse gesture bindings and the lookup from a gesture code to the command
 * bound to it.
 */
#include "app/AppConfig.h"

QList<GestureBinding> AppConfig::DefaultGestures() {
  // Eighteen bindings of name, code and command. LeftUp and LeftDown carry command 0, which
  // GestureCommand also returns for an unknown code, so they cannot be told apart from unbound
  // gestures. UpDown and DownUp share command 13.
  return {
      {QStringLiteral("Up"), 1, 1},           {QStringLiteral("Down"), 2, 2},
      {QStringLiteral("Right"), 8, 8},        {QStringLiteral("Left"), 4, 7},
      {QStringLiteral("DownRight"), 524290, 10}, {QStringLiteral("DownLeft"), 262146, 11},
      {QStringLiteral("UpRight"), 524289, 6}, {QStringLiteral("UpLeft"), 262145, 5},
      {QStringLiteral("LeftUp"), 65540, 0},   {QStringLiteral("RightUp"), 65544, 18},
      {QStringLiteral("RightDown"), 131080, 19}, {QStringLiteral("LeftDown"), 131076, 0},
      {QStringLiteral("UpDown"), 131073, 13}, {QStringLiteral("DownUp"), 65538, 13},
      {QStringLiteral("LeftRight"), 524292, 16}, {QStringLiteral("RightLeft"), 262152, 9},
      {QStringLiteral("WheelUp"), 9, 5},      {QStringLiteral("WheelDown"), 10, 6},
  };
}

int AppConfig::GestureCommand(int code) const {
  for (const GestureBinding& binding : gestures) {
    // A linear scan where the first binding with the code wins, so a duplicated code later in the
    // list is never reached.
    if (binding.code == code) return binding.command;
  }
  return 0;
}
