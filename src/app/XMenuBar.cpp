/*
 * Builds the frame's menu bar from the frame_menus definitions. The constructor creates the
 * top-level menus; their items are created on first opening. Each opening refreshes enabled and
 * checked states from the CommandRouter, and a triggered action routes the command identifier
 * stored in its data. Actions whose data is 0 are neither updated nor routed.
 */
#include "app/XMenuBar.h"

#include <QKeySequence>

#include "commands/AcceleratorTable.h"
#include "commands/CommandRouter.h"
#include "commands/Commands.h"

namespace {

// The item's text with its accelerator shown at the right.
QString ItemText(const MenuEntry& entry) {
  const std::optional<QKeyCombination> keys = accelerators::KeysOf(entry.id);
  if (!keys) return entry.text;
  // QMenu draws the text after the tab in its right-hand shortcut column.
  return entry.text + QLatin1Char('\t') + QKeySequence(*keys).toString(QKeySequence::NativeText);
}

}  // namespace

XMenuBar::XMenuBar(CommandRouter& router, QWidget* parent) : QMenuBar(parent), router_(router) {
  setObjectName(QStringLiteral("XMenuBar"));
  // Keeps the bar inside the frame's caption row instead of handing it to a desktop-wide menu bar.
  setNativeMenuBar(false);
  for (const MenuDefinition& definition : frame_menus::Menus()) {
    QMenu* menu = addMenu(definition.title);
    menus_.append(menu);
    // menus_ is filled in the order of Menus(), so index i of one matches index i of the other;
    // OpenMenuOf relies on that.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, &definition] { OnMenuShowing(menu, definition); });
  }
  connect(this, &QMenuBar::triggered, this, [this](QAction* action) {
    // toInt() gives 0 for actions without data, and those route nothing.
    if (const int id = action->data().toInt()) router_.Route(id);
  });
}

bool XMenuBar::OpenMenuOf(int command) {
  const QList<MenuDefinition>& definitions = frame_menus::Menus();
  for (int i = 0; i < definitions.size(); ++i) {
    if (definitions[i].open_command != command) continue;
    if (isVisible()) setActiveAction(menus_[i]->menuAction());
    else menus_[i]->popup(window()->mapToGlobal(QPoint(8, 8)));
    return true;
  }
  return false;
}

void XMenuBar::OnMenuShowing(QMenu* menu, const MenuDefinition& definition) {
  // built_ makes the fill happen once per menu, while UpdateStates still runs on every opening.
  if (!built_.contains(menu)) {
    built_.insert(menu);
    Fill(menu, definition.entries);
  }
  UpdateStates(menu);
  // Emitted after the fixed items are filled and their states set.
  if (definition.open_command == kCmdOpenFavoritesMenu) emit FavoritesMenuShowing(menu);
}

void XMenuBar::Fill(QMenu* menu, const QList<MenuEntry>& entries) {
  for (const MenuEntry& entry : entries) {
    switch (entry.kind) {
      case MenuEntry::Kind::kSeparator:
        menu->addSeparator();
        break;
      case MenuEntry::Kind::kSubmenu: {
        QMenu* submenu = menu->addMenu(entry.text);
        Fill(submenu, entry.children);
        // A submenu's items get their states only when that submenu itself opens.
        connect(submenu, &QMenu::aboutToShow, this, [this, submenu] { UpdateStates(submenu); });
        break;
      }
      case MenuEntry::Kind::kCommand: {
        QAction* action = menu->addAction(ItemText(entry));
        action->setData(entry.id);
        action->setCheckable(entry.checkable);
        break;
      }
    }
  }
}

void XMenuBar::UpdateStates(QMenu* menu) {
  for (QAction* action : menu->actions()) {
    const int id = action->data().toInt();
    // Skips separators, submenu entries and any action without a command identifier.
    if (id == 0) continue;
    const CommandHandler::State state = router_.StateOf(id);
    action->setEnabled(state.enabled);
    if (action->isCheckable()) action->setChecked(state.checked);
  }
}
