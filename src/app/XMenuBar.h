#pragma once

#include <QMenuBar>
#include <QSet>

#include "app/FrameMenus.h"

class CommandRouter;

// The frame's menu bar: 文件, 编辑, 查看, 收藏, 工具, 帮助. A menu's items are
// made the first time it opens (start-up time matters more than the first
// opening); each time a menu opens, its items take their enabled and
// checked states from the router. Choosing an item routes its command.
class XMenuBar : public QMenuBar {
  Q_OBJECT

 public:
  explicit XMenuBar(CommandRouter& router, QWidget* parent = nullptr);

  // Opens the menu of an Alt+F .. Alt+H command (under its title, or at the
  // frame's top left while the bar is hidden); false for other commands.
  bool OpenMenuOf(int command);
  QList<QMenu*> Menus() const { return menus_; }

 signals:
  // The favorites menu is opening with its fixed items in place; the
  // favorites add theirs (actions whose data is an identifier below 20000).
  void FavoritesMenuShowing(QMenu* menu);

 private:
  void OnMenuShowing(QMenu* menu, const MenuDefinition& definition);
  void Fill(QMenu* menu, const QList<MenuEntry>& entries);
  void UpdateStates(QMenu* menu);

  CommandRouter& router_;
  QList<QMenu*> menus_;
  QSet<const QMenu*> built_;
};
