#include "app/MainFrame.h"

#include <QUrl>
#include <QWebEngineView>

MainFrame::MainFrame(QWidget* parent) : QMainWindow(parent), view_(new QWebEngineView(this)) {
  setObjectName(QStringLiteral("VelloBR_FRAME"));
  setCentralWidget(view_);
  connect(view_, &QWebEngineView::titleChanged, this, [this](const QString& title) {
    setWindowTitle(title.isEmpty() ? QStringLiteral("Vello") : title + QStringLiteral(" - Vello"));
  });
}

void MainFrame::OpenAddress(const QString& address) {
  view_->load(QUrl::fromUserInput(address));
}

void MainFrame::BringForward() {
  if (isMinimized()) showNormal();
  else show();
  raise();
  activateWindow();
}
