#pragma once

#include <QStringList>
#include <QWebEngineView>

// The engine's view as a tab shows it: the page's context menu with the
// program's own items, drops that open tabs, and Tab leaving the page.
class EngineWebView : public QWebEngineView {
  Q_OBJECT

 public:
  explicit EngineWebView(QWidget* parent = nullptr);

  // The page itself takes a drop at the pointer (a drop zone, a text field):
  // drops then go to the page instead of opening tabs.
  void SetPageTakesDrop(bool takes) { page_takes_drop_ = takes; }

 signals:
  // 1: GBK, 2: Big5, 3: UTF-8.
  void EncodingChosen(int choice);
  void OpenInNewTabsRequested(const QStringList& addresses);
  // Tab (forward) or Shift+Tab went past the page's last or first element.
  void FocusLeavesPage(bool forward);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  QStringList drop_addresses_;  // of the drag over the view
  bool page_takes_drop_ = false;
};
