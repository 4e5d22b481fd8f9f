/*
 * Runs the search field on top of BarEdit. Its drop-down list draws keywords from KeywordHistory:
 * matches while typing, and every stored keyword when an empty field is clicked. clear_row_ marks
 * that the last row of the full list is the row that clears the history. IsClearRow checks it on
 * every Enter, highlight and choice. A grey engine hint is painted over the empty, unfocused
 * field.
 */
#include "browsing/XSearchEdit.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>

#include "browsing/EditFieldMenu.h"
#include "browsing/KeywordHistory.h"
#include "browsing/KeywordSuggestions.h"
#include "browsing/XWndHistory.h"
#include "commands/Commands.h"

XSearchEdit::XSearchEdit(const BarServices& services, QWidget* parent) : BarEdit(services.palette.drop_down, parent), services_(services) {
  setObjectName(QStringLiteral("XSearchEdit"));
}

void XSearchEdit::SetHint(const QString& hint) {
  hint_ = hint;
  update();
}

void XSearchEdit::SetKeyword(const QString& keyword) {
  DropDown()->hide();
  setText(keyword);
}

QStringList XSearchEdit::StoredKeywords() const {
  return services_.recent ? KeywordHistory(*services_.recent).Read() : QStringList();
}

void XSearchEdit::ShowOrHide(const SuggestionList& list) {
  if (list.IsEmpty()) {
    DropDown()->hide();
  } else {
    DropDown()->ShowList(list, XWndHistory::Mode::kSearch);
  }
}

void XSearchEdit::ShowAllKeywords() {
  const SuggestionList list = KeywordSuggestions::ForEmptyField(StoredKeywords());
  // clear_row_ is set only when the full list has rows; typing resets it in OnEdited.
  clear_row_ = !list.IsEmpty();
  ShowOrHide(list);
}

// Example: with clear_row_ set and 4 rows, only row 3 is the clear row; a selection of -1 never
// is.
bool XSearchEdit::IsClearRow(int row) const { return clear_row_ && row >= 0 && row == DropDown()->RowCount() - 1; }

void XSearchEdit::ClearKeywords() {
  DropDown()->hide();
  clear_row_ = false;
  if (services_.recent) KeywordHistory(*services_.recent).Clear();
}

void XSearchEdit::OnEdited() {
  clear_row_ = false;
  // Deleting hides the list; other edits show the stored keywords that match the text, and hide
  // the list when none match.
  ShowOrHide(IsDeleting() ? SuggestionList() : KeywordSuggestions::Matching(StoredKeywords(), text()));
}

void XSearchEdit::OnEnter(Qt::KeyboardModifiers) {
  // Enter on the highlighted clear row clears the history instead of searching.
  if (DropDown()->isVisible() && IsClearRow(DropDown()->Selected())) {
    ClearKeywords();
    return;
  }
  DropDown()->hide();
  emit SearchRequested();
}

void XSearchEdit::OnRowSelected(int row) {
  // Highlighting the clear row empties the field rather than showing the row's text.
  ReplaceText(IsClearRow(row) ? QString() : DropDown()->List().Item(row).url);
  end(false);
}

void XSearchEdit::OnRowChosen(int row) {
  // The clear row does what its text says.
  if (IsClearRow(row)) {
    ClearKeywords();
    return;
  }
  ReplaceText(DropDown()->List().Item(row).url);
  end(false);
  DropDown()->hide();
  emit SearchRequested();
}

void XSearchEdit::mousePressEvent(QMouseEvent* event) {
  BarEdit::mousePressEvent(event);
  // A left press in an empty field offers all stored keywords, with the clear row last.
  if (event->button() == Qt::LeftButton && text().isEmpty()) ShowAllKeywords();
}

void XSearchEdit::paintEvent(QPaintEvent* event) {
  BarEdit::paintEvent(event);
  // The hint shows only while the field is empty and unfocused, and only when an engine name was
  // given.
  if (!text().isEmpty() || hasFocus() || hint_.isEmpty()) return;
  QStyleOptionFrame option;
  initStyleOption(&option);
  // Text goes in the style's content rectangle minus the text margins, inset 2 pixels on each
  // side, and is cut with an ellipsis when it is too wide.
  const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this)
                         .marginsRemoved(textMargins())
                         .adjusted(2, 0, -2, 0);
  QPainter painter(this);
  painter.setPen(services_.palette.bars.search_hint);
  painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   fontMetrics().elidedText(hint_, Qt::ElideRight, area.width()));
}

QMenu* XSearchEdit::CreateContextMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  connect(EditFieldMenu::AddEntry(menu, kCmdPasteAndSearch, QStringLiteral("粘贴并搜索")), &QAction::triggered, this,
          [this] {
            PasteQuietly();
            emit SearchRequested();
          });
  connect(EditFieldMenu::AddEntry(menu, kCmdSearchKeywords, QStringLiteral("搜索")), &QAction::triggered, this,
          &XSearchEdit::SearchRequested);
  EditFieldMenu::Add(menu, this,
                     {kCmdSearchCut, kCmdSearchCopy, kCmdSearchPaste, kCmdSearchDelete, kCmdSearchUndo,
                      kCmdSearchSelectAll},
                     false);
  return menu;
}
