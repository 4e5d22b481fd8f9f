#include "app/RecoveryPage.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWebEngineProfile>
#include <QWidget>
#include <memory>

#include "TempDir.h"
#include "WaitUntil.h"
#include "TestHttpServer.h"
#include "app/AppConfig.h"
#include "browsing/BrowserProfile.h"
#include "browsing/BrowserView.h"
#include "browsing/EnginePage.h"
#include "browsing/InternalPages.h"
#include "browsing/TabHost.h"
#include "common/IniFile.h"

// The recovery page on the real engine: the program fills it with the pages
// a crash left, and opens the ones the user keeps checked.
namespace {

constexpr int kLoadMs = 20000;

class RecoveryPageTest : public ::testing::TestWithParam<int> {
 protected:
  RecoveryPageTest() {
    config_.cfg_path = files_.Path("cfg.ini");
    config_.auto_close = GetParam();
    server_.Serve("/a", "<title>A</title>");
    server_.Serve("/b", "<title>B</title>");
    server_.Serve("/open", "<title>open</title>");
    profile_ = CreateBrowserProfile(files_.Path(), QStringLiteral(VELLO_HTML_DIR), nullptr);
    tabs_ = new TabHost(config_, profile_, host_.get());
    // A stored record that is no web address is never offered.
    const QList<RecentPage> crashed = {{server_.Url("/a"), "A <b>粗体</b>"},
                                       {QStringLiteral("javascript:alert(1)"), QStringLiteral("脚本")},
                                       {server_.Url("/b"), QStringLiteral("B")}};
    recovery_ = new RecoveryPage(*tabs_, config_, crashed, tabs_);
  }
  ~RecoveryPageTest() override {
    // Pages go before their profile: the tabs and their views are the host's.
    host_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete profile_;
  }

  // The recovery tab passes through a blank page first; a question asked
  // of that page is never answered, so ask once the recovery page is there.
  static bool IsShowingRecovery(const BrowserView* view) {
    return view->Page()->url() == QUrl(internal_pages::kRecovery) && view->LoadingState() == TabModel::Loading::kNone;
  }

  QStringList CheckedBoxes(BrowserView* view) {
    QStringList boxes;
    if (!WaitUntil([&] { return IsShowingRecovery(view); }, kLoadMs)) return boxes;
    bool answered = false;
    view->ReadCheckedBoxes(QStringLiteral("idbox_"), [&](const QStringList& ids) {
      boxes = ids;
      answered = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return answered; }, kLoadMs));
    return boxes;
  }

  TempDir files_;
  TestHttpServer server_;
  AppConfig config_;
  std::unique_ptr<QWidget> host_ = std::make_unique<QWidget>();
  QWebEngineProfile* profile_ = nullptr;
  TabHost* tabs_ = nullptr;
  RecoveryPage* recovery_ = nullptr;
};

TEST_P(RecoveryPageTest, OpensTheCheckedPagesWhereTheRecoveryTabWas) {
  tabs_->OpenTab(0, server_.Url("/open"), true);
  tabs_->OpenTab(1, internal_pages::kRecovery, true);
  BrowserView* recovery = tabs_->ViewAt(1);
  ASSERT_TRUE(WaitUntil([&] { return CheckedBoxes(recovery).size() == 2; }, kLoadMs));

  recovery->SetElementChecked(QStringLiteral("idbox_0"), false);
  ASSERT_TRUE(WaitUntil([&] { return CheckedBoxes(recovery) == QStringList({"idbox_1"}); }, kLoadMs));
  recovery->ClickElement(QStringLiteral("OpenSelect"));

  const QStringList expected = config_.auto_close
                                   ? QStringList({server_.Url("/open"), server_.Url("/b")})
                                   : QStringList({server_.Url("/open"), internal_pages::kRecovery, server_.Url("/b")});
  EXPECT_TRUE(WaitUntil([&] { return tabs_->Addresses() == expected; }, kLoadMs))
      << tabs_->Addresses().join(' ').toStdString();
  // The engine's requests need this thread's event loop: no blocking wait.
  EXPECT_TRUE(WaitUntil([&] { return server_.RequestedPaths().contains("/b"); }, kLoadMs));
  EXPECT_FALSE(server_.RequestedPaths().contains("/a"));
}

// The recovery page as the only tab (a start after a crash): closing it
// must not bring a start page of its own.
TEST_P(RecoveryPageTest, AloneItMakesWayForTheChosenPagesOnly) {
  tabs_->OpenTab(0, internal_pages::kRecovery, true);
  BrowserView* recovery = tabs_->ViewAt(0);
  ASSERT_TRUE(WaitUntil([&] { return CheckedBoxes(recovery).size() == 2; }, kLoadMs));
  recovery->ClickElement(QStringLiteral("OpenSelect"));

  QStringList expected = {server_.Url("/a"), server_.Url("/b")};
  if (!config_.auto_close) expected.prepend(internal_pages::kRecovery);
  ASSERT_TRUE(WaitUntil([&] { return tabs_->Addresses() == expected; }, kLoadMs))
      << tabs_->Addresses().join(' ').toStdString();
  EXPECT_EQ(tabs_->Model().ActivePosition(), expected.size() - 1);
}

TEST_P(RecoveryPageTest, AutoCloseBoxFollowsAndWritesTheOption) {
  tabs_->OpenTab(0, internal_pages::kRecovery, true);
  BrowserView* recovery = tabs_->ViewAt(0);
  ASSERT_TRUE(WaitUntil([&] { return CheckedBoxes(recovery).size() == 2; }, kLoadMs));
  std::optional<bool> shown;
  recovery->ReadElementChecked(QStringLiteral("autoClose"), [&](std::optional<bool> checked) { shown = checked; });
  ASSERT_TRUE(WaitUntil([&] { return shown.has_value(); }, kLoadMs));
  EXPECT_EQ(*shown, GetParam() != 0);

  recovery->ClickElement(QStringLiteral("autoClose"));
  ASSERT_TRUE(WaitUntil([&] { return config_.auto_close != GetParam(); }, kLoadMs));
  EXPECT_EQ(IniFile(config_.cfg_path).ReadInt(QStringLiteral("Main"), QStringLiteral("autoClose"), -1),
            config_.auto_close);
}

INSTANTIATE_TEST_SUITE_P(AutoClose, RecoveryPageTest, ::testing::Values(1, 0));

}  // namespace
