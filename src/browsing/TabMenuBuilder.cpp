/*
 * Builds the strip's context menu and tab-list menu from the model and icons, putting an int in
 * each action's data so one handler can tell commands from list entries. ContextMenu adds the
 * command items, turns off each one the caller's predicate rejects, then appends the same tab list
 * that TabListMenu shows on its own.
 */
#include "browsing/TabMenuBuilder.h"

#include <QFontMetrics>
#include <QMenu>

#include "browsing/TabIcons.h"
#include "browsing/TabModel.h"
#include "browsing/UntrustedText.h"
#include "commands/Commands.h"

namespace {

// Widest title, in pixels of the menu font, before a list entry is cut with an ellipsis.
constexpr int kListTitleWidth = 320;

QAction* AddCommand(QMenu* menu, int id, const QString& text) {
  QAction* action = menu->addAction(text);
  action->setData(id);
  return action;
}

}  // namespace

TabMenuBuilder::TabMenuBuilder(const TabModel& model, const TabIcons& icons)
    : model_(model), icons_(icons) {}

const QList<int>& TabMenuBuilder::Commands() {
  // Built on the first call and shared by every later caller.
  static const QList<int> commands = {kCmdCloseTab, kCmdCloseOtherTabs, kCmdCloseAllTabs,
                                      kCmdLockTabs, kCmdAddToFavorites, kCmdToggleHomePage};
  return commands;
}

QMenu* TabMenuBuilder::ContextMenu(bool is_home_page, const std::function<bool(int)>& is_enabled,
                                   QWidget* parent) const {
  auto* menu = new QMenu(parent);
  AddCommand(menu, kCmdCloseTab, QStringLiteral("关闭当前标签"));
  AddCommand(menu, kCmdCloseOtherTabs, QStringLiteral("关闭其它标签"));
  AddCommand(menu, kCmdCloseAllTabs, QStringLiteral("关闭所有标签"));
  menu->addSeparator();
  QAction* lock = AddCommand(menu, kCmdLockTabs, QStringLiteral("锁定所有标签"));
  lock->setCheckable(true);
  lock->setChecked(model_.IsLocked());
  menu->addSeparator();
  AddCommand(menu, kCmdAddToFavorites, QStringLiteral("添加到收藏夹"));
  AddCommand(menu, kCmdToggleHomePage,
             is_home_page ? QStringLiteral("从主页里删除") : QStringLiteral("设置为主页"));
  // This runs before the tab list is added, so only command items go through is_enabled;
  // separators carry no id and are skipped.
  for (QAction* action : menu->actions()) {
    if (!action->isSeparator()) action->setEnabled(is_enabled(action->data().toInt()));
  }
  menu->addSeparator();
  AddTabList(menu);
  return menu;
}

QMenu* TabMenuBuilder::TabListMenu(QWidget* parent) const {
  auto* menu = new QMenu(parent);
  AddTabList(menu);
  return menu;
}

void TabMenuBuilder::AddTabList(QMenu* menu) const {
  const QFontMetrics metrics(menu->font());
  const int active = model_.ActivePosition();
  for (int position = 0; position < model_.Count(); ++position) {
    const QString title = metrics.elidedText(model_.LabelAt(position), Qt::ElideRight, kListTitleWidth);
    // Data is position + 1, so the first tab is 1, never 0, keeping list entries apart from an
    // unset data value.
    QAction* action = AddCommand(menu, position + 1, untrusted_text::ForMenu(title));
    action->setIcon(icons_.For(model_.IdAt(position)));
    // The active tab's entry is bold; with no tabs the loop does not run at all.
    if (position == active) {
      QFont bold = menu->font();
      bold.setBold(true);
      action->setFont(bold);
    }
  }
}
