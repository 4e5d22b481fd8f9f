/*
 * Provides a gtest fixture that shows a TabHost in a fixed-size window on a private profile made
 * in a temporary directory, with a local test server. Helpers poll for a tab's address or title,
 * run a script in a tab's page and wait for its answer, or open the page's context menu. The
 * destructor deletes the window and runs its pending deferred deletes before deleting the profile.
 */
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QStackedWidget>
#include <QVariant>
#include <QWebEngineProfile>
#include <QWidget>

#include "PageContextMenu.h"
#include "TempDir.h"
#include "TestHttpServer.h"
#include "WaitUntil.h"
#include "app/AppConfig.h"
#include "browsing/BrowserProfile.h"
#include "browsing/BrowserView.h"
#include "browsing/EnginePage.h"
#include "browsing/TabHost.h"
#include "browsing/XTabBar.h"

// A frame-sized window holding the tabs of one test, on a private profile,
// with a local test server.
class TabsFixture : public ::testing::Test {
 protected:
  static constexpr int kLoadMs = 20000;

  TabsFixture() {
    profile_ = CreateBrowserProfile(files_.Path(), QStringLiteral(VELLO_HTML_DIR), nullptr);
    window_ = new QWidget;
    tabs_ = new TabHost(config_, profile_, window_);
    window_->resize(900, 600);
    tabs_->HostView()->setGeometry(0, 30, 900, 570);
    tabs_->Bar()->setGeometry(0, 0, 900, 30);
    window_->show();
  }
  ~TabsFixture() override {
    // Pages go before their profile.
    delete window_;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete profile_;
  }

  TabModel& Model() { return tabs_->Model(); }
  QString Address(int position) { return tabs_->ViewAt(position)->State().PageAddress(); }
  // True once the tab exists and its page address starts with prefix; false if that does not
  // happen within kLoadMs.
  bool WaitForAddress(int position, const QString& prefix) {
    return WaitUntil([&] { return tabs_->ViewAt(position) && Address(position).startsWith(prefix); }, kLoadMs);
  }
  bool WaitForTitle(int position, const QString& title) {
    return WaitUntil([&] { return tabs_->ViewAt(position) && tabs_->ViewAt(position)->Title() == title; }, kLoadMs);
  }
  // The answer of `script` in the page of tab `position`, run after
  // everything sent to that page before.
  QVariant Eval(int position, const QString& script) {
    // If the page does not answer within kLoadMs, the wait's result is ignored and an invalid
    // QVariant is returned.
    QVariant answer;
    bool answered = false;
    tabs_->ViewAt(position)->Page()->runJavaScript(script, [&](const QVariant& result) {
      answer = result;
      answered = true;
    });
    WaitUntil([&] { return answered; }, kLoadMs);
    return answer;
  }

  // OpenPageContextMenu gives each of its clicks a tenth of kLoadMs to bring up a menu.
  QMenu* OpenContextMenu(int position) { return OpenPageContextMenu(tabs_->ViewAt(position), kLoadMs); }

  // files_ is declared first, so the temporary directory is built before the profile that lives in
  // it and is destroyed last.
  TempDir files_;
  AppConfig config_;
  QWebEngineProfile* profile_ = nullptr;
  QWidget* window_ = nullptr;
  TabHost* tabs_ = nullptr;
  TestHttpServer server_;
};
