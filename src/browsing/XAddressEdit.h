#pragma once

#include "browsing/AddressFixup.h"
#include "browsing/BarEdit.h"
#include "browsing/BarServices.h"

// The address field: completion from the history on every edit, the typed
// addresses list, Enter with Ctrl or Shift, and the first click selecting
// the whole address. What to open goes to the bar as signals.
class XAddressEdit : public BarEdit {
  Q_OBJECT

 public:
  XAddressEdit(const BarServices& services, QWidget* parent = nullptr);

  // Shows an address as the field shows it ("mnu:start", "mnu:blank" …);
  // an empty address leaves the text. An edit of the user's still in the
  // focused field stays as it is, list included; otherwise the list hides.
  void SetAddress(const QString& address, bool focus, bool select);
  // The focus, with the whole text selected.
  void FocusAndSelectAll();
  // The typed addresses of Recent.ini "URL"; hides the list when it shows.
  void ToggleTypedList();
  // The text as the last edit left it, before any inline completion.
  const QString& TypedText() const { return typed_; }

  QMenu* CreateContextMenu(QWidget* parent) override;

 signals:
  // Open the field text (plain Enter, a chosen row, paste and open).
  void GoRequested();
  // Enter with Ctrl or Shift decided what to open.
  void OpenRequested(const AddressFixup::Decision& decision);

 protected:
  void OnEdited() override;
  void OnEnter(Qt::KeyboardModifiers modifiers) override;
  void OnRowSelected(int row) override;
  void OnRowChosen(int row) override;

  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void CopyTitleAndAddress();

  BarServices services_;
  QString typed_;
  bool select_all_on_click_ = false;  // a drag from the next press keeps the whole text selected
  bool first_click_pending_ = true;   // the next left press selects the whole text
};
