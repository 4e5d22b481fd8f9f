#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include "BarsTestUtil.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "app/AppConfig.h"
#include "browsing/BarServices.h"
#include "browsing/SearchEngines.h"
#include "browsing/XWndHistory.h"
#include "history/HistoryIndex.h"
#include "history/RecentStore.h"

// A shown window for one bar, with real stores in a private folder and a
// second field to take the focus away.
class BarsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    config_.cfg_path = temp_.Path("cfg.ini");
    services_.config = &config_;
    services_.recent = &recent_;
    services_.history = &history_;
    services_.engines = &engines_;
    services_.files_folder = temp_.Path();
    services_.start_page_addresses = {QStringLiteral("file:///opt/vello/html/start.html")};
    services_.cpu_load_percent = [this] { return cpu_load_; };
    services_.active_page = [this] { return active_page_; };
  }

  // Puts the bar in a shown, active window above a second field.
  void Show(QWidget* bar) {
    auto* layout = new QVBoxLayout(&window_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    other_ = new QLineEdit(&window_);
    layout->addWidget(other_);
    window_.resize(640, 80);
    window_.show();
    QApplication::setActiveWindow(&window_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }

  // A site icon file as the favorites' icon fetcher leaves it.
  void WriteSiteIcon(const QString& host, const QColor& color) const {
    ASSERT_TRUE(QDir(temp_.Path()).mkpath("Ico"));
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    painter.end();
    ASSERT_TRUE(icon.save(temp_.Path("Ico/" + host + "_favicon.ico"), "ICO"));
  }

  static void Click(QWidget* widget, QPoint point, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(widget, button, Qt::NoModifier, point);
    QTest::mouseRelease(widget, button, Qt::NoModifier, point);
  }
  static void ClickRow(XWndHistory* list, int row) { Click(list, list->RowRect(row).center()); }

  // Characters as a keyboard types them, one key event each.
  static void Type(QWidget* field, const QString& text) {
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }

  TempDir temp_;
  AppConfig config_;
  RecentStore recent_{temp_.Path()};
  HistoryIndex history_;
  SearchEngines engines_ = SearchEngines::Defaults();
  int cpu_load_ = 0;
  AddressBarText::Page active_page_;
  BarServices services_;
  QWidget window_;
  QLineEdit* other_ = nullptr;
};
