/*
 * Builds the edit entries of a line field's context menu. Each entry carries its command
 * identifier as action data and is wired to the matching QLineEdit slot. Whether an entry is on
 * comes from the field's selection, read-only state and undo state, and from the clipboard, all
 * read while the menu is built. AddEntry is the shared step that tags an entry, and IdOf reads
 * that tag back.
 */
#include "browsing/EditFieldMenu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>

QAction* EditFieldMenu::AddEntry(QMenu* menu, int id, const QString& text) {
  QAction* action = menu->addAction(text);
  action->setData(id);
  return action;
}

// A null action gives 0. So does an action that carries no data, because an empty QVariant
// converts to 0.
int EditFieldMenu::IdOf(const QAction* action) { return action ? action->data().toInt() : 0; }

void EditFieldMenu::Add(QMenu* menu, QLineEdit* field, const Ids& ids, bool separator_before_undo) {
  const bool selected = field->hasSelectedText();
  const bool writable = !field->isReadOnly();
  // These states are read once, so each entry keeps the state it had when the menu was built.
  // Clipboard text counts only when it is not empty.
  const bool clipboard_text = !QGuiApplication::clipboard()->text().isEmpty();
  auto add = [&](int id, const QString& text, bool enabled, auto operation) {
    QAction* action = AddEntry(menu, id, text);
    action->setEnabled(enabled);
    // The field is the connection's context, so the entries stop calling into it once the field is
    // destroyed.
    QObject::connect(action, &QAction::triggered, field, operation);
  };
  add(ids.cut, QStringLiteral("剪切"), selected && writable, &QLineEdit::cut);
  add(ids.copy, QStringLiteral("复制"), selected, &QLineEdit::copy);
  add(ids.paste, QStringLiteral("粘贴"), writable && clipboard_text, &QLineEdit::paste);
  add(ids.remove, QStringLiteral("删除"), selected && writable, &QLineEdit::del);
  if (separator_before_undo) menu->addSeparator();
  add(ids.undo, QStringLiteral("撤销"), field->isUndoAvailable(), &QLineEdit::undo);
  add(ids.select_all, QStringLiteral("全选"), !field->text().isEmpty(), &QLineEdit::selectAll);
}
