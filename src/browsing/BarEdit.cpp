/*
 * Address and keyword fields get a shared QLineEdit base here that owns the drop-down list and
 * routes keys to the subclass hooks. Three flags describe the edit in progress: own_edit_,
 * deleting_ and typing_. Each is set by a QScopedValueRollback only while the base handler runs,
 * so the textEdited that handler emits reaches OnEdited with the flags still set. Edits the field
 * makes itself are ReplaceText, PasteQuietly and the undo on Escape; they set own_edit_ so that no
 * OnEdited follows.
 */
#include "browsing/BarEdit.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QScopedValueRollback>

#include <algorithm>

#include "browsing/XWndHistory.h"

BarEdit::BarEdit(const Palette::DropDown& list_colors, QWidget* parent)
    : QLineEdit(parent), drop_down_(new XWndHistory(list_colors, this)) {
  setFont(QFont(QStringLiteral("Tahoma"), font().pointSize()));
  setFrame(false);
  connect(this, &QLineEdit::textEdited, this, &BarEdit::OnTextEdited);
  connect(drop_down_, &XWndHistory::RowChosen, this, [this](int row) { OnRowChosen(row); });
}

bool BarEdit::IsDropDownShown() const { return drop_down_->isVisible(); }

void BarEdit::OnTextEdited() {
  // textEdited from the field's own changes is dropped here, so subclasses see only user edits.
  if (!own_edit_) OnEdited();
}

void BarEdit::ReplaceText(const QString& text) {
  // The rollback restores own_edit_ when the function leaves, even on an early return.
  const QScopedValueRollback guard(own_edit_, true);
  // Replacing the whole selection in one insert or del keeps it a single undo step; an empty text
  // deletes the selection instead of inserting nothing.
  selectAll();
  if (text.isEmpty()) {
    del();
  } else {
    insert(text);
  }
}

void BarEdit::PasteQuietly() {
  const QScopedValueRollback guard(own_edit_, true);
  paste();
}

bool BarEdit::TypesText(const QKeyEvent* event) {
  const QString typed = event->text();
  // Ctrl, Alt or Meta chords and keys whose text holds a non-printable character do not count as
  // typing, even though they carry text.
  return !typed.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
         std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint(); });
}

void BarEdit::keyPressEvent(QKeyEvent* event) {
  // The list's visibility is read before the base handler runs, so Up and Down move rows only when
  // the list was showing at the key press.
  const bool shown = drop_down_->isVisible();
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      OnEnter(event->modifiers());
      event->accept();
      break;
    case Qt::Key_Escape: {
      drop_down_->hide();
      const QScopedValueRollback guard(own_edit_, true);
      undo();
      event->accept();
      break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
      QLineEdit::keyPressEvent(event);
      // OnRowSelected follows only when MoveSelection reports that the selection actually moved.
      if (shown && drop_down_->MoveSelection(event->key() == Qt::Key_Up ? -1 : 1)) {
        OnRowSelected(drop_down_->Selected());
      }
      event->accept();
      break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
      // deleting_ is true only during the base handler, which is when the resulting textEdited and
      // OnEdited run.
      const QScopedValueRollback guard(deleting_, true);
      QLineEdit::keyPressEvent(event);
      break;
    }
    default: {
      // typing_ is decided per key, so a shortcut or a bare arrow key leaves IsTyping false inside
      // OnEdited.
      const QScopedValueRollback guard(typing_, TypesText(event));
      QLineEdit::keyPressEvent(event);
    }
  }
  // The parent repaints after every key, including keys the field consumed itself.
  if (parentWidget()) parentWidget()->update();
}

void BarEdit::inputMethodEvent(QInputMethodEvent* event) {
  // Only committed input-method text counts as typing; a composition still being edited does not.
  const QScopedValueRollback guard(typing_, !event->commitString().isEmpty());
  QLineEdit::inputMethodEvent(event);
}

void BarEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  drop_down_->hide();
}

void BarEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = CreateContextMenu(this);
  // popup does not block, and WA_DeleteOnClose makes the menu delete itself once it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}
