#pragma once

#include <QLineEdit>

#include "appearance/Palette.h"

class QMenu;
class XWndHistory;

// What the address and keyword fields share: the "Tahoma" face, a drop-down
// list made with the field, and the keys around it (Enter, Escape undoing
// the last edit, Up and Down through the rows). Subclasses say what a row,
// an edit and Enter mean.
class BarEdit : public QLineEdit {
  Q_OBJECT

 public:
  BarEdit(const Palette::DropDown& list_colors, QWidget* parent);

  XWndHistory* DropDown() const { return drop_down_; }
  bool IsDropDownShown() const;

  // The context menu, for the caller to show; entries carry their ids.
  virtual QMenu* CreateContextMenu(QWidget* parent) = 0;

 protected:
  // The user changed the text (typing, deleting, pasting, an input method).
  virtual void OnEdited() = 0;
  // Enter or Return; the list is still as it was.
  virtual void OnEnter(Qt::KeyboardModifiers modifiers) = 0;
  // Up or Down moved the list's selection to `row`.
  virtual void OnRowSelected(int row) = 0;
  // A click on a row of the list.
  virtual void OnRowChosen(int row) = 0;

  // Sets the text as one edit of the field, so undo brings the old text back.
  void ReplaceText(const QString& text);
  // Pastes without treating the result as typed.
  void PasteQuietly();
  // Within OnEdited: the edit took characters away / typed characters.
  bool IsDeleting() const { return deleting_; }
  bool IsTyping() const { return typing_; }

  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // A key that types characters into the field (not a shortcut).
  static bool TypesText(const QKeyEvent* event);
  void OnTextEdited();

  XWndHistory* drop_down_;
  bool own_edit_ = false;  // the field changes its text itself
  bool deleting_ = false;
  bool typing_ = false;
};
