#pragma once

#include <QList>
#include <functional>

class QMenu;
class QWidget;
class TabIcons;
class TabModel;

// Builds the strip's menus. Every action carries its command id as data; the
// entries of the tab list carry 1, 2, … in strip order.
class TabMenuBuilder {
 public:
  TabMenuBuilder(const TabModel& model, const TabIcons& icons);

  // The commands of the menu shown on a right click on a tab.
  static const QList<int>& Commands();

  // Menu 262, shown on a right click on a tab, followed by the list of open
  // tabs. `is_home_page` turns "设置为主页" into "从主页里删除"; an item is
  // off while `is_enabled` says no handler takes its command.
  QMenu* ContextMenu(bool is_home_page, const std::function<bool(int id)>& is_enabled, QWidget* parent) const;
  QMenu* TabListMenu(QWidget* parent) const;

 private:
  void AddTabList(QMenu* menu) const;

  const TabModel& model_;
  const TabIcons& icons_;
};
