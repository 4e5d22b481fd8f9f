/*
 * Runs the address field on top of BarEdit. Every edit runs AddressCompletion against the history
 * and may fill in a selected inline tail. Enter either asks the bar to Go on the field's text or
 * hands over a Decision built for Ctrl or Shift. Two flags share the mouse behaviour.
 * first_click_pending_ makes the first left press after the field loses focus select everything.
 * select_all_on_click_ keeps the whole text selected while that press drags. The context menu adds
 * paste-and-open and copying the active page's title and address to the usual edit entries.
 */
#include "browsing/XAddressEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>

#include "app/AppConfig.h"
#include "browsing/AddressCompletion.h"
#include "browsing/EditFieldMenu.h"
#include "browsing/SearchEngines.h"
#include "browsing/XWndHistory.h"
#include "commands/Commands.h"
#include "history/RecentStore.h"

XAddressEdit::XAddressEdit(const BarServices& services, QWidget* parent) : BarEdit(services.palette.drop_down, parent), services_(services) {
  setObjectName(QStringLiteral("XAddressEdit"));
}

void XAddressEdit::SetAddress(const QString& address, bool focus, bool select) {
  // What the user is typing stays, with its list: a page of the same tab
  // that starts or completes meanwhile (a new tab's start page after its
  // blank page) must not take the text from under the keys.
  if (hasFocus() && isModified()) return;
  DropDown()->hide();
  // Shown turns internal addresses into their displayed form; an empty result keeps the current
  // text.
  const QString shown = AddressBarText::Shown(address, services_.start_page_addresses);
  if (!shown.isEmpty()) {
    setText(shown);
    // Long addresses show their beginning.
    setCursorPosition(0);
  }
  if (focus) {
    setFocus(Qt::OtherFocusReason);
    // Focus given here counts as the first click, so the next click places the caret instead of
    // selecting everything.
    first_click_pending_ = false;
  }
  if (select) {
    selectAll();
    // A drag that starts with the next press keeps the whole selection.
    select_all_on_click_ = true;
  }
}

void XAddressEdit::FocusAndSelectAll() {
  // focusInEvent then sets select_all_on_click_ as well.
  setFocus(Qt::ShortcutFocusReason);
  selectAll();
}

void XAddressEdit::ToggleTypedList() {
  setFocus(Qt::OtherFocusReason);
  if (DropDown()->isVisible()) {
    DropDown()->hide();
    return;
  }
  // Without a recent-pages store the field still takes the focus but shows no list.
  if (!services_.recent) return;
  SuggestionList list;
  // Rows follow the order VisitedPages returns them in.
  for (const RecentPage& page : services_.recent->VisitedPages()) list.Add(page.address, page.title);
  DropDown()->ShowList(list, XWndHistory::Mode::kAddress);
}

void XAddressEdit::OnEdited() {
  // Without a load probe the load counts as 0. At or above kBusyLoadPercent the edit is skipped
  // entirely, and typed_ and the list stay as the previous edit left them.
  const int load = services_.cpu_load_percent ? services_.cpu_load_percent() : 0;
  if (load >= AddressCompletion::kBusyLoadPercent) return;
  typed_ = AddressBarText::Read(text());
  select_all_on_click_ = false;
  // A default SearchEngine stands in when either the engines or the config is missing.
  const SearchEngine engine =
      services_.engines && services_.config ? services_.engines->At(services_.config->search_index) : SearchEngine{};
  const AddressCompletion::Result result =
      AddressCompletion::Complete({typed_, IsDeleting(), load}, services_.history, engine);
  if (result.action != AddressCompletion::Result::Action::kShow) {
    DropDown()->hide();
    return;
  }
  // Inline only for characters typed at the end: a pasted text or a caret
  // inside the text stays as it is.
  if (IsTyping() && result.tail_start >= 0 && cursorPosition() == text().size() && text() == typed_) {
    // Example: "exa" typed at the end, with field_text "example.com" and tail_start 3, selects the
    // 8 characters "mple.com", so the next key overwrites them.
    ReplaceText(result.field_text);
    setSelection(static_cast<int>(result.tail_start), static_cast<int>(result.field_text.size() - result.tail_start));
  }
  DropDown()->ShowList(result.suggestions, XWndHistory::Mode::kAddress);
}

void XAddressEdit::OnEnter(Qt::KeyboardModifiers modifiers) {
  // Only Ctrl and Shift count; Alt and the other modifiers are dropped before the checks below.
  modifiers &= Qt::ControlModifier | Qt::ShiftModifier;
  // The highlighted row is read before hide, which comes next.
  const int selected = DropDown()->isVisible() ? DropDown()->Selected() : -1;
  DropDown()->hide();
  if (!modifiers) {
    // A highlighted row's address replaces the text before GoRequested, which the bar turns into
    // Go(false).
    if (selected >= 0) ReplaceText(DropDown()->List().Item(selected).url);
    emit GoRequested();
    return;
  }
  // The selected inline tail is not part of what was typed.
  const QString field = selectionStart() >= 0 && selectionStart() < selectionEnd() ? text().left(selectionStart()) : text();
  emit OpenRequested(
      AddressFixup::EnterWithModifiers(AddressBarText::Read(field), -1, -1, modifiers & Qt::ShiftModifier));
}

void XAddressEdit::OnRowSelected(int row) {
  ReplaceText(DropDown()->List().Item(row).url);
  // Highlighting a row with the keys only fills the field, with the caret at the end; it does not
  // open the row.
  end(false);
}

void XAddressEdit::OnRowChosen(int row) {
  ReplaceText(DropDown()->List().Item(row).url);
  DropDown()->hide();
  emit GoRequested();
}

void XAddressEdit::focusInEvent(QFocusEvent* event) {
  BarEdit::focusInEvent(event);
  select_all_on_click_ = true;
}

void XAddressEdit::focusOutEvent(QFocusEvent* event) {
  BarEdit::focusOutEvent(event);
  // A context menu of the field takes the focus only for a moment.
  if (event->reason() == Qt::PopupFocusReason) return;
  select_all_on_click_ = false;
  // Any other loss of focus re-arms the first click, so the next visit selects everything again.
  first_click_pending_ = true;
}

void XAddressEdit::mousePressEvent(QMouseEvent* event) {
  BarEdit::mousePressEvent(event);
  // Only the first left press after a loss of focus, or after construction, selects everything;
  // later presses act as usual.
  if (event->button() != Qt::LeftButton || !first_click_pending_) return;
  first_click_pending_ = false;
  select_all_on_click_ = true;
  selectAll();
}

void XAddressEdit::mouseMoveEvent(QMouseEvent* event) {
  BarEdit::mouseMoveEvent(event);
  // A drag from the selecting click keeps the whole text selected.
  if (select_all_on_click_ && (event->buttons() & Qt::LeftButton) && selectionEnd() < text().size()) selectAll();
}

void XAddressEdit::mouseReleaseEvent(QMouseEvent* event) {
  BarEdit::mouseReleaseEvent(event);
  // Releasing the left button ends the select-all drag.
  if (event->button() == Qt::LeftButton) select_all_on_click_ = false;
}

QMenu* XAddressEdit::CreateContextMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  connect(EditFieldMenu::AddEntry(menu, kCmdPasteAndGo, QStringLiteral("粘贴并打开(&O)")), &QAction::triggered, this,
          [this] {
            PasteQuietly();
            emit GoRequested();
          });
  menu->addSeparator();
  QAction* copy_page = EditFieldMenu::AddEntry(menu, kCmdCopyTitleAndAddress, QStringLiteral("复制页面标题和网址"));
  // Disabled when no active-page callback exists, which matches CopyTitleAndAddress doing nothing
  // in that case.
  copy_page->setEnabled(static_cast<bool>(services_.active_page));
  connect(copy_page, &QAction::triggered, this, &XAddressEdit::CopyTitleAndAddress);
  EditFieldMenu::Add(menu, this,
                     {kCmdAddressCut, kCmdAddressCopy, kCmdAddressPaste, kCmdAddressDelete, kCmdAddressUndo,
                      kCmdAddressSelectAll},
                     true);
  return menu;
}

void XAddressEdit::CopyTitleAndAddress() {
  if (services_.active_page) {
    // The clipboard gets AddressBarText's combined title and address of the active page.
    QGuiApplication::clipboard()->setText(AddressBarText::TitleAndAddress(services_.active_page()));
  }
}
