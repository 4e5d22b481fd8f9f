#pragma once

#include "browsing/BarEdit.h"
#include "browsing/BarServices.h"
#include "browsing/SuggestionList.h"

// The keyword field of the search bar: the engine's name as a hint while
// empty and unfocused, and the searched keywords as a drop-down list.
class XSearchEdit : public BarEdit {
  Q_OBJECT

 public:
  XSearchEdit(const BarServices& services, QWidget* parent = nullptr);

  // Whether the list ends with the row that clears the keywords.
  bool HasClearRow() const { return clear_row_; }

  // Drawn in the empty field while it has no focus.
  void SetHint(const QString& hint);
  const QString& Hint() const { return hint_; }
  // Puts a keyword in the field, without a list.
  void SetKeyword(const QString& keyword);
  // Every stored keyword and the clear row, as a click into the empty field shows them.
  void ShowAllKeywords();

  QMenu* CreateContextMenu(QWidget* parent) override;

 signals:
  // Search the field's keyword (channel of the search bar).
  void SearchRequested();

 protected:
  void OnEdited() override;
  void OnEnter(Qt::KeyboardModifiers modifiers) override;
  void OnRowSelected(int row) override;
  void OnRowChosen(int row) override;

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  bool IsClearRow(int row) const;
  void ClearKeywords();
  QStringList StoredKeywords() const;
  void ShowOrHide(const SuggestionList& list);

  BarServices services_;
  QString hint_;
  bool clear_row_ = false;
};
