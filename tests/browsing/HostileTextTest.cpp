#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QTextDocument>
#include <QToolTip>
#include <QWindow>
#include <memory>

#include "QtPrinters.h"
#include "app/ClosedPagesMenu.h"
#include "app/XTitleBar.h"
#include "browsing/PageFacts.h"
#include "browsing/PagePropertiesDialog.h"
#include "browsing/TabIcons.h"
#include "browsing/TabMenuBuilder.h"
#include "browsing/TabModel.h"
#include "browsing/UntrustedText.h"
#include "browsing/XTabBar.h"

// Titles, addresses and the like are the page's words: every widget shows
// them as written. Markup would draw fake text, and an image in it would be
// read from the disk (a device file hangs the program).
namespace {

const QStringList kHostileTitles = {
    "<b>粗体</b>标题",
    "<img src=missing.png>",
    "a & b &amp; c",
    "&lt;i&gt; 实体",
    "[*] 星号",
    "<!DOCTYPE html><p>段落</p>",
};

// What a text shown with `format` puts on the screen.
QString Shown(const QString& text, Qt::TextFormat format) {
  const bool markup = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
  if (!markup) return text;
  QTextDocument document;
  document.setHtml(text);
  return document.toPlainText();
}

QString ShownByLabel(const QLabel& label) { return Shown(label.text(), label.textFormat()); }
// Tool tips and menu items read markup whenever the text looks like it.
QString ShownAsTip(const QString& tip) { return Shown(tip, Qt::AutoText); }
QString ShownAsMenuItem(const QString& text) {
  QString shown = text;
  // "&&" shows "&"; a single "&" marks the next letter and does not show.
  return shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
}

TEST(HostileTextTest, CaptionShowsTheTitleAsWritten) {
  XTitleBar bar;
  bar.resize(900, 30);
  bar.show();
  const auto* text = bar.findChild<QLabel*>(QStringLiteral("CaptionText"));
  ASSERT_NE(text, nullptr);
  for (const QString& title : kHostileTitles) {
    SCOPED_TRACE(title.toStdString());
    bar.SetCaption(title);
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_EQ(ShownByLabel(*text), title);
    EXPECT_EQ(ShownAsTip(text->toolTip()), title);
  }
}

TEST(HostileTextTest, TabStripTipAndMenusShowTheTitleAsWritten) {
  TabModel model;
  for (const QString& title : kHostileTitles) {
    const int at = model.OpenTab(model.Count(), "http://x.cn/", true).position;
    model.SetTitle(at, title);
  }
  XTabBar bar(&model);
  bar.resize(1800, TabStripLayout::kHeight);
  bar.show();
  const TabIcons icons;
  const TabMenuBuilder menus(model, icons);
  const std::unique_ptr<QMenu> list(menus.TabListMenu(nullptr));
  for (int position = 0; position < model.Count(); ++position) {
    const QString title = model.TitleAt(position);
    SCOPED_TRACE(title.toStdString());
    const QPoint center = bar.Layout().ItemRect(position).center();
    QHelpEvent help(QEvent::ToolTip, center, bar.mapToGlobal(center));
    QApplication::sendEvent(&bar, &help);
    EXPECT_EQ(ShownAsTip(QToolTip::text()), title);
    EXPECT_EQ(ShownAsMenuItem(list->actions().at(position)->text()), title);
  }
}

TEST(HostileTextTest, ClosedPagesMenuShowsTitlesAndAddressesAsWritten) {
  QList<RecentPage> pages;
  for (const QString& title : kHostileTitles) pages.append({"http://x.cn/?q=<b>" + title, title});
  QMenu menu;
  closed_pages_menu::Fill(&menu, pages, QString());
  for (int i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(pages[i].title.toStdString());
    const QAction* item = menu.actions().at(i);
    EXPECT_EQ(ShownAsMenuItem(item->text()), pages[i].title);
    EXPECT_EQ(ShownAsTip(item->toolTip()), pages[i].address);
  }
}

TEST(HostileTextTest, PagePropertiesShowThePagesWordsAsWritten) {
  PageFacts facts;
  facts.title = kHostileTitles.first();
  facts.address = "http://x.cn/<img src=missing.png>";
  facts.content_type = "<i>text/html</i>";
  facts.encoding = "<u>UTF-8</u>";
  const PagePropertiesDialog dialog(facts);
  QStringList shown;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) shown << ShownByLabel(*label);
  for (const QString& word : {facts.title, facts.address, facts.content_type, facts.encoding}) {
    EXPECT_TRUE(shown.contains(word)) << word.toStdString();
  }
}

// "[*]" in a window title is the modified mark unless doubled.
TEST(HostileTextTest, WindowTitleShowsTheTitleAsWritten) {
  QWidget window;
  window.show();
  for (const QString& title : kHostileTitles) {
    SCOPED_TRACE(title.toStdString());
    window.setWindowTitle(untrusted_text::ForWindowTitle(title));
    EXPECT_EQ(window.windowHandle()->title(), title);
  }
}

}  // namespace
