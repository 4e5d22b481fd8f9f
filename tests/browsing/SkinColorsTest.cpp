#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <utility>

#include "app/XTitleBar.h"
#include "appearance/Palette.h"
#include "browsing/BarServices.h"
#include "browsing/TabModel.h"
#include "browsing/XAddrBar.h"
#include "browsing/XSearchBar.h"
#include "browsing/XTabBar.h"
#include "browsing/XWndHistory.h"

// The bars draw in the skin's colours only. The test skin has no green in
// any colour, and no default colour lacks green: a pixel with green in a
// surface the skin paints alone is a colour spelt out in a painter.
namespace {

// A distinct colour per role: no green, blue as the largest part, so that
// blends and lighter shades stay without green too.
struct GreenlessColors {
  int next = 0;
  QColor operator()() {
    next += 7;
    return QColor(next % 140, 0, 150);
  }
};

Palette GreenlessPalette() {
  GreenlessColors c;
  Palette p;
  p.caption = {c(), c()};
  p.tab_strip = {c(), c(), c(), c(), c(), c(), c(), c(), c(), c(), c(), c(), c(), c(), c()};
  p.bars = {c(), c(), c(), c(), c(), c()};
  p.drop_down = {c(), c(), c(), c(), c(), c(), c(), c()};
  return p;
}

// Pixels with any green; `image` must be of a surface the skin paints alone.
int GreenPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y).green() != 0;
  }
  return count;
}

int PixelsOf(const QImage& image, const QColor& color) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y).rgb() == color.rgb();
  }
  return count;
}

void MoveMouse(QWidget* widget, QPoint point, Qt::MouseButtons buttons = Qt::NoButton) {
  QMouseEvent event(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// Every state of the strip that has a colour of its own: active, hovered and
// plain items with separators, a loading arc, a hovered close button, the
// scroll buttons of a full strip, and a drag with its drop marker.
TEST(SkinColorsTest, TabStripIsPaintedInTheSkinsColoursOnly) {
  const Palette palette = GreenlessPalette();
  struct Scene {
    const char* name;
    int tabs;
    bool drag;
  };
  for (const Scene& scene : {Scene{"four tabs", 4, false}, Scene{"full strip while dragging", 14, true}}) {
    SCOPED_TRACE(scene.name);
    TabModel model;
    XTabBar bar(&model);
    bar.SetColors(palette.tab_strip);
    bar.resize(820, TabStripLayout::kHeight);
    bar.show();
    for (int i = 0; i < scene.tabs; ++i) {
      const int at = model.OpenTab(model.Count(), QStringLiteral("http://example.cn/"), true).position;
      model.SetTitle(at, QStringLiteral("第 %1 页").arg(i + 1));
    }
    model.SetLoading(0, TabModel::Loading::kLoading);
    model.Activate(scene.tabs / 2);
    const int hovered = model.FirstVisible() + 1;
    if (scene.drag) {
      const QPoint start = bar.Layout().ItemRect(hovered).center();
      QMouseEvent press(QEvent::MouseButtonPress, start, bar.mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
      QApplication::sendEvent(&bar, &press);
      MoveMouse(&bar, start + QPoint(230, 4), Qt::LeftButton);
    } else {
      MoveMouse(&bar, bar.Layout().CloseRect(hovered).center());
    }
    const QImage picture = bar.grab().toImage();
    EXPECT_EQ(GreenPixels(picture), 0);
    EXPECT_GT(PixelsOf(picture, palette.tab_strip.bar), 0);
    EXPECT_GT(PixelsOf(picture, palette.tab_strip.active_face), 0);
  }
}

TEST(SkinColorsTest, DropDownListIsPaintedInTheSkinsColoursOnly) {
  const Palette palette = GreenlessPalette();
  SuggestionList pages;
  for (int i = 0; i < 12; ++i) pages.Add(QStringLiteral("http://example.cn/%1").arg(i), QStringLiteral("示例 %1").arg(i));
  SuggestionList keywords;
  keywords.Add(QStringLiteral("天气"), QStringLiteral("天气"));
  keywords.Add(QString(), QStringLiteral("清除"));
  struct Scene {
    const char* name;
    const SuggestionList& list;
    XWndHistory::Mode mode;
  };
  for (const Scene& scene : {Scene{"pages", pages, XWndHistory::Mode::kAddress},
                             Scene{"keywords", keywords, XWndHistory::Mode::kSearch}}) {
    SCOPED_TRACE(scene.name);
    QLineEdit field;
    field.show();
    XWndHistory list(palette.drop_down, &field);
    list.ShowList(scene.list, scene.mode);
    list.SetSelected(0);
    MoveMouse(&list, list.RowRect(1).center());
    const QImage picture = list.grab().toImage();
    EXPECT_EQ(GreenPixels(picture), 0);
    EXPECT_GT(PixelsOf(picture, palette.drop_down.selected), 0);
    EXPECT_GT(PixelsOf(picture, palette.drop_down.hovered), 0);
  }
}

// The caption, the bars' fields and their drawn icons sit among the
// platform's own buttons, so these look for the skin's colour where it
// belongs and for the default colour nowhere.
TEST(SkinColorsTest, CaptionMarkFollowsTheSkin) {
  const Palette palette = GreenlessPalette();
  XTitleBar bar;
  bar.SetColors(palette.caption);
  bar.resize(600, 30);
  bar.show();
  const QImage picture = bar.grab().toImage();
  EXPECT_GT(PixelsOf(picture, palette.caption.mark), 0);
  EXPECT_EQ(PixelsOf(picture, Palette().caption.mark), 0);
}

QImage IconOf(const QToolButton* button) { return button->icon().pixmap(16, 16).toImage(); }

TEST(SkinColorsTest, FieldBoxesAndBarIconsFollowTheSkin) {
  BarServices services;
  services.palette = GreenlessPalette();
  const Palette::Bars& skin = services.palette.bars;
  const Palette::Bars defaults;
  XAddrBar address_bar(services);
  XSearchBar search_bar(services);
  const std::pair<QWidget*, QString> boxes[] = {{&address_bar, QStringLiteral("AddressBox")},
                                                 {&search_bar, QStringLiteral("SearchBox")}};
  for (const auto& [bar, box_name] : boxes) {
    SCOPED_TRACE(box_name.toStdString());
    bar->resize(300, 32);
    bar->show();
    QWidget* box = bar->findChild<QWidget*>(box_name);
    ASSERT_NE(box, nullptr);
    const QImage picture = box->grab().toImage();
    // The left edge halfway down is border; just inside it, the box.
    EXPECT_EQ(picture.pixelColor(0, picture.height() / 2).rgb(), skin.edit_border.rgb());
    EXPECT_EQ(picture.pixelColor(2, picture.height() / 2).rgb(), skin.edit_background.rgb());
  }
  QToolButton* go_button = nullptr;
  for (QToolButton* button : address_bar.findChildren<QToolButton*>()) {
    if (button->text() == QStringLiteral("转到")) go_button = button;
  }
  QToolButton* search_button = nullptr;
  for (QToolButton* button : search_bar.findChildren<QToolButton*>()) {
    if (button->toolTip() == QStringLiteral("搜索")) search_button = button;
  }
  ASSERT_NE(go_button, nullptr);
  ASSERT_NE(search_button, nullptr);
  EXPECT_GT(PixelsOf(IconOf(go_button), skin.go_button), 0);
  EXPECT_EQ(PixelsOf(IconOf(go_button), defaults.go_button), 0);
  EXPECT_GT(PixelsOf(IconOf(search_button), skin.search_glyph), 0);
  EXPECT_EQ(PixelsOf(IconOf(search_button), defaults.search_glyph), 0);
}

}  // namespace
