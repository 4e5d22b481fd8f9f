/*
 * Draws the address and search bars with one drop-down list open into a PNG for a person to judge.
 * Nothing compares pixels; each test only checks that the list is visible and the file saves.
 * SetUp fills history, recent keywords and two site icons before building the bars. It then lays
 * them out 3:1 and waits for the window to become active. Save joins the window and its drop-down
 * list into one image.
 */
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>

#include "BarsFixture.h"
#include "browsing/XAddrBar.h"
#include "browsing/XAddressEdit.h"
#include "browsing/XSearchBar.h"
#include "browsing/XSearchEdit.h"

namespace {

// Both bars side by side as the frame puts them, with one drop-down list
// open, drawn into one picture for a person to judge; set VELLO_PICTURE_DIR
// to keep the pictures.
class BarsPictureTest : public BarsFixture {
 protected:
  void SetUp() override {
    BarsFixture::SetUp();
    history_.Reset({Visit("http://www.abc.com/", "ABC 首页 - 全球领先的示例网站", 1),
                    Visit("http://www.abc.com/news/2012/03/08/story-with-a-rather-long-address.html",
                          "今日要闻：示例新闻标题", 2),
                    Visit("http://www.abc.com/video/", "ABC 视频", 3)});
    recent_.WriteKeywords({"天气预报", "vello 浏览器", "高铁时刻表", "示例"});
    WriteSiteIcon("www.abc.com", QColor(0xe8, 0x5d, 0x2c));
    WriteSiteIcon("www.baidu.com", QColor(0x2f, 0x5f, 0xd8));
    // The bars are built only after history, keywords and icons are in place.
    address_bar_ = new XAddrBar(services_);
    search_bar_ = new XSearchBar(services_);
    auto* layout = new QHBoxLayout(&window_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(address_bar_, 3);
    layout->addWidget(search_bar_, 1);
    // The window is exactly one bar high, so any open list lies below it and only Save's taller
    // picture holds both.
    window_.resize(900, address_bar_->sizeHint().height());
    window_.show();
    QApplication::setActiveWindow(&window_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }

  void Save(XWndHistory* list, const QString& name) {
    ASSERT_TRUE(list->isVisible());
    // The list's position is global, so it is mapped into window coordinates. The picture grows to
    // the list's bottom plus a 20-pixel margin.
    const QPoint list_at = window_.mapFromGlobal(list->pos());
    QImage picture(QSize(window_.width(), std::max(window_.height(), list_at.y() + list->height()) + 20),
                   QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, window_.grab());
    painter.drawPixmap(list_at, list->grab());
    painter.end();
    // Without VELLO_PICTURE_DIR the picture goes to the fixture's temporary folder and is not
    // kept.
    const QString path = qEnvironmentVariable("VELLO_PICTURE_DIR", temp_.Path()) + "/" + name;
    EXPECT_TRUE(picture.save(path));
  }

  XAddrBar* address_bar_ = nullptr;
  XSearchBar* search_bar_ = nullptr;
};

// Typing "ab" one key at a time opens the completion list, and row 1 is selected so the highlight
// shows.
TEST_F(BarsPictureTest, AddressCompletionWhileTyping) {
  address_bar_->SetAddress("http://www.abc.com/", false, false);
  search_bar_->Edit()->clear();
  XAddressEdit* edit = address_bar_->Edit();
  edit->setFocus();
  edit->clear();
  Type(edit, "ab");
  edit->DropDown()->SetSelected(1);
  Save(edit->DropDown(), "addressbar-completion.png");
}

// Clicking the search field is expected to open its keyword list, while the address bar is drawn
// in its loading state.
TEST_F(BarsPictureTest, SearchKeywordsWithTheClearRow) {
  address_bar_->SetAddress("http://www.abc.com/", false, false);
  address_bar_->SetLoading(true);
  XSearchEdit* edit = search_bar_->Edit();
  edit->setFocus();
  Click(edit, edit->rect().center());
  edit->DropDown()->SetSelected(2);
  Save(edit->DropDown(), "searchbar-keywords.png");
}

// ShowTypedList opens the address list with nothing typed.
TEST_F(BarsPictureTest, IdleBarsWithTheEngineHint) {
  address_bar_->SetAddress("http://www.abc.com/news/2012/03/08/story-with-a-rather-long-address.html", false, false);
  address_bar_->Edit()->setFocus();
  address_bar_->ShowTypedList();
  Save(address_bar_->Edit()->DropDown(), "bars-typed-list.png");
}

}  // namespace
