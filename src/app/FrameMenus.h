#pragma once

#include <QList>
#include <QSet>
#include <QString>

// The contents of the menu bar's six menus (文件 .. 帮助): command items with
// their texts, separators and submenus. Widgets build their menus from it.
struct MenuEntry {
  enum class Kind { kCommand, kSeparator, kSubmenu };

  Kind kind = Kind::kCommand;
  int id = 0;
  QString text;
  bool checkable = false;  // shows the check the router reports
  QList<MenuEntry> children;
};

struct MenuDefinition {
  QString title;
  int open_command;  // Alt+F .. Alt+H
  QList<MenuEntry> entries;
};

namespace frame_menus {

const QList<MenuDefinition>& Menus();
// Every command some menu item sends.
QSet<int> Commands();

}  // namespace frame_menus
