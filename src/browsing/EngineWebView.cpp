#include "browsing/EngineWebView.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>

#include "browsing/PageDrop.h"

EngineWebView::EngineWebView(QWidget* parent) : QWebEngineView(parent) {}

void EngineWebView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // Developer tools are not part of the program.
  menu->removeAction(page()->action(QWebEnginePage::InspectElement));
  menu->addSeparator();
  // Shown, but off until the favorites arrive.
  menu->addAction(QStringLiteral("添加到收藏夹"))->setEnabled(false);
  QMenu* encodings = menu->addMenu(QStringLiteral("编码"));
  static const char* const kEncodings[] = {"简体中文 (GBK)", "繁体中文 (Big5)", "Unicode (UTF-8)"};
  for (int choice = 1; choice <= 3; ++choice) {
    connect(encodings->addAction(QString::fromUtf8(kEncodings[choice - 1])), &QAction::triggered, this,
            [this, choice] { emit EncodingChosen(choice); });
  }
  menu->popup(event->globalPos());
}

void EngineWebView::dragEnterEvent(QDragEnterEvent* event) {
  page_takes_drop_ = false;
  drop_addresses_ = page_drop::AddressesToOpen(*event->mimeData());
  // The page still sees the drag, so it can say whether it takes the drop.
  QWebEngineView::dragEnterEvent(event);
  if (!drop_addresses_.isEmpty()) event->acceptProposedAction();
}

void EngineWebView::dragMoveEvent(QDragMoveEvent* event) {
  QWebEngineView::dragMoveEvent(event);
  if (!drop_addresses_.isEmpty()) event->acceptProposedAction();
}

void EngineWebView::dragLeaveEvent(QDragLeaveEvent* event) {
  drop_addresses_.clear();
  QWebEngineView::dragLeaveEvent(event);
}

void EngineWebView::dropEvent(QDropEvent* event) {
  const QStringList addresses = std::exchange(drop_addresses_, {});
  if (addresses.isEmpty() || page_takes_drop_) {
    QWebEngineView::dropEvent(event);
    return;
  }
  event->acceptProposedAction();
  // The engine saw the drag come in: it has to see it go.
  QDragLeaveEvent leave;
  QWebEngineView::dragLeaveEvent(&leave);
  emit OpenInNewTabsRequested(addresses);
}

bool EngineWebView::focusNextPrevChild(bool next) {
  emit FocusLeavesPage(next);
  return true;
}
