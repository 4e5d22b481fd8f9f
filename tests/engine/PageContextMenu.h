#pragma once

#include <QApplication>
#include <QMenu>
#include <QTest>

#include "WaitUntil.h"
#include "browsing/BrowserView.h"

// The page's context menu after a right click on `view`, or null. A page
// that has just loaded may not take input yet: the click is repeated until
// it does.
inline QMenu* OpenPageContextMenu(BrowserView* view, int timeout_ms) {
  QWidget* input = view->EngineView()->focusProxy();
  QMenu* menu = nullptr;
  for (int attempt = 0; attempt < 10 && !menu && input; ++attempt) {
    QTest::mouseClick(input, Qt::RightButton, {}, QPoint(300, 300));
    WaitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, timeout_ms / 10);
  }
  return menu;
}
