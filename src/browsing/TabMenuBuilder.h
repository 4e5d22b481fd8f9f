#pragma once

class QMenu;
class QWidget;
class TabIcons;
class TabModel;

// Builds the strip's menus. Every action carries its command id as data; the
// entries of the tab list carry 1, 2, … in strip order.
class TabMenuBuilder {
 public:
  TabMenuBuilder(const TabModel& model, const TabIcons& icons);

  // Menu 262, shown on a right click on a tab, followed by the list of open
  // tabs. `is_home_page` turns "设置为主页" into "从主页里删除".
  QMenu* ContextMenu(bool is_home_page, QWidget* parent) const;
  QMenu* TabListMenu(QWidget* parent) const;

 private:
  void AddTabList(QMenu* menu) const;

  const TabModel& model_;
  const TabIcons& icons_;
};
