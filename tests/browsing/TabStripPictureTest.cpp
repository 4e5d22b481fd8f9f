/*
 * Renders the tab strip in two realistic scenes and saves the pictures. It checks only that each
 * grab has the window's physical size and that the saved file reads back at that size. The fixture
 * stacks an XTabBar over a white page in one window. Tests open tabs with Open, drive the mouse
 * with Mouse and end with Save.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "TempDir.h"
#include "browsing/TabModel.h"
#include "browsing/XTabBar.h"

namespace {

// A 32-pixel site icon: a filled rounded square with a white dot, drawn antialiased on a
// transparent pixmap.
QIcon SiteIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xe8, 0x5d, 0x2c));
  painter.drawRoundedRect(QRectF(1, 1, 30, 30), 7, 7);
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(9, 9, 14, 14));
  return QIcon(pixmap);
}

// The strip above a blank page, the way the frame stacks them, so that a
// person can judge the pictures; set VELLO_PICTURE_DIR to keep them.
class TabStripPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The layout takes bar_ into window_, so window_ deletes it. window_ is declared after model_,
    // so the bar is destroyed before the model it watches.
    auto* layout = new QVBoxLayout(&window_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    page->setPalette(QPalette(Qt::white));
    page->setFixedHeight(40);
    layout->addWidget(page);
    window_.resize(820, TabStripLayout::kHeight + 40);
    window_.show();
  }

  void Open(const QStringList& titles) {
    for (const QString& title : titles) {
      const int at = model_.OpenTab(model_.Count(), QStringLiteral("http://example.cn/"), true).position;
      model_.SetTitle(at, title);
    }
  }

  void Mouse(QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, point, bar_->mapToGlobal(point), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(bar_, &event);
  }

  void Save(const QString& name) {
    const QImage picture = window_.grab().toImage();
    // A grab is measured in device pixels, so the expected size is the logical size times the
    // pixel ratio.
    ASSERT_EQ(picture.size(), window_.size() * window_.devicePixelRatio());
    // Without the environment variable the picture goes into the test's temporary directory.
    const QString path = qEnvironmentVariable("VELLO_PICTURE_DIR", temp_.Path()) + "/" + name;
    EXPECT_TRUE(picture.save(path));
    EXPECT_EQ(QImage(path).size(), picture.size());
  }

  TempDir temp_;
  TabModel model_;
  QWidget window_;
  XTabBar* bar_ = new XTabBar(&model_);
};

TEST_F(TabStripPictureTest, ThreeTabsOneLoadingOneWithIconOneActive) {
  Open({"新闻中心 - 今日要闻", "天气预报 | 北京市 7 天", "Vello 帮助与反馈"});
  model_.SetLoading(0, TabModel::Loading::kLoading);
  model_.Activate(1);
  bar_->SetTabIcon(2, SiteIcon());
  // The pointer rests on the last tab's close button.
  Mouse(QEvent::MouseMove, bar_->Layout().CloseRect(2).center(), Qt::NoButton, Qt::NoButton);
  Save(QStringLiteral("tabstrip.png"));
}

TEST_F(TabStripPictureTest, OverflowingStripWhileDragging) {
  for (int i = 1; i <= 12; ++i) Open({QStringLiteral("第 %1 页 - 示例网站").arg(i)});
  model_.Activate(9);
  const QRect dragged = bar_->Layout().ItemRect(model_.FirstVisible());
  Mouse(QEvent::MouseButtonPress, dragged.center(), Qt::LeftButton, Qt::LeftButton);
  // The button is never released, so the picture shows the drag still in progress.
  Mouse(QEvent::MouseMove, dragged.center() + QPoint(230, 4), Qt::NoButton, Qt::LeftButton);
  Save(QStringLiteral("tabstrip-dragging.png"));
}

}  // namespace
