/*
 * Tests PopupFilter, which rules on each request to open a window, and IsScriptAddress. Decide
 * takes whether the user asked for the window, the page address and the AppConfig switches, and
 * answers kOpen, kBlocked or kOverLimit. The filter keeps counts between calls: PageLoadStarted
 * renews a share of unasked windows, and UnrequestedClosed lowers a tab-wide count of open ones.
 * OpenedUnasked and SentByUser mark and clear a tab that was itself opened unasked.
 */
#include <gtest/gtest.h>

#include "app/AppConfig.h"
#include "browsing/PopupFilter.h"
#include "browsing/ScriptAddress.h"

namespace {

using Verdict = PopupFilter::Verdict;
// Rows that expect three kOpen before kOverLimit rely on this share being three.
constexpr int kCap = PopupFilter::kMaxUnrequestedPerLoad;

struct Request {
  bool user_initiated;
  Verdict expected;
};

TEST(PopupFilterTest, DecidesByUserActionOptionsAndShare) {
  const QString page = QStringLiteral("http://ads.example.com/page");
  // enable_block is the master switch: with it and block_pop_ad both set, unasked windows are
  // blocked, and otherwise they open up to the share. A white-list entry matching the page's
  // domain, as example.com does for ads.example.com, lifts blocking but not the share; entries
  // match case-sensitively, and an empty entry matches nothing.
  struct Case {
    const char* name;
    int enable_block;
    int block_pop_ad;
    QStringList white_list;
    std::vector<Request> requests;
  } const cases[] = {
      {"filter on refuses every unasked window", 1, 1, {},
       {{false, Verdict::kBlocked}, {false, Verdict::kBlocked}, {true, Verdict::kOpen}, {false, Verdict::kBlocked}}},
      {"filter off lets a few through, then no more", 1, 0, {},
       {{false, Verdict::kOpen}, {false, Verdict::kOpen}, {false, Verdict::kOpen},
        {false, Verdict::kOverLimit}, {false, Verdict::kOverLimit}}},
      {"master switch off is the filter off", 0, 1, {},
       {{false, Verdict::kOpen}, {false, Verdict::kOpen}, {false, Verdict::kOpen}, {false, Verdict::kOverLimit}}},
      {"asked-for windows are never limited", 1, 0, {},
       {{false, Verdict::kOpen}, {false, Verdict::kOpen}, {false, Verdict::kOpen}, {true, Verdict::kOpen},
        {true, Verdict::kOpen}, {false, Verdict::kOverLimit}}},
      {"a white-listed page is spared the filter, not the limit", 1, 1, {"example.com"},
       {{false, Verdict::kOpen}, {false, Verdict::kOpen}, {false, Verdict::kOpen}, {false, Verdict::kOverLimit}}},
      {"white list entries match with case", 1, 1, {"EXAMPLE.com"}, {{false, Verdict::kBlocked}}},
      {"an empty white list line spares nothing", 1, 1, {""}, {{false, Verdict::kBlocked}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh config and filter for each case mean no counts carry over, and the first load needs
    // no PageLoadStarted.
    AppConfig config;
    config.enable_block = c.enable_block;
    config.block_pop_ad = c.block_pop_ad;
    config.block_white_list = c.white_list;
    PopupFilter filter;
    for (size_t i = 0; i < c.requests.size(); ++i) {
      // Asked-for windows always open and do not use up the share.
      EXPECT_EQ(filter.Decide(c.requests[i].user_initiated, page, config), c.requests[i].expected) << "request " << i;
    }
  }
}

TEST(PopupFilterTest, EachPageLoadStartsWithAFullShare) {
  AppConfig config;
  config.block_pop_ad = 0;
  PopupFilter filter;
  for (int load = 0; load < 3; ++load) {
    SCOPED_TRACE(load);
    filter.PageLoadStarted();
    for (int i = 0; i < kCap; ++i) EXPECT_EQ(filter.Decide(false, "http://a.cn/", config), Verdict::kOpen);
    EXPECT_EQ(filter.Decide(false, "http://a.cn/", config), Verdict::kOverLimit);
  }
}

// A page that reloads itself gets a new share each time, but the tab keeps
// only so many unasked windows open; each one closed makes room again.
TEST(PopupFilterTest, ATabKeepsOnlySoManyUnaskedWindowsOpen) {
  AppConfig config;
  config.block_pop_ad = 0;
  PopupFilter filter;
  int opened = 0;
  for (int load = 0; load < 10; ++load) {
    filter.PageLoadStarted();
    for (int i = 0; i < kCap; ++i) opened += filter.Decide(false, "http://a.cn/", config) == Verdict::kOpen;
  }
  // Ten loads would allow ten shares, but only kMaxUnrequestedOpen open in all, so this tab-wide
  // limit lies below that.
  EXPECT_EQ(opened, PopupFilter::kMaxUnrequestedOpen);
  filter.PageLoadStarted();
  EXPECT_EQ(filter.Decide(false, "http://a.cn/", config), Verdict::kOverLimit);
  // Closing one window frees one slot. A new load alone frees none, and asked-for windows open
  // regardless.
  filter.UnrequestedClosed();
  EXPECT_EQ(filter.Decide(false, "http://a.cn/", config), Verdict::kOpen);
  EXPECT_EQ(filter.Decide(false, "http://a.cn/", config), Verdict::kOverLimit);
  EXPECT_EQ(filter.Decide(true, "http://a.cn/", config), Verdict::kOpen);
}

// Windows opened without being asked open none of their own, on any of
// their pages, until the user sends the tab elsewhere.
TEST(PopupFilterTest, AnUnaskedTabOpensNoUnaskedWindows) {
  AppConfig config;
  config.block_pop_ad = 0;
  PopupFilter filter;
  // Once the tab itself is marked as opened unasked, its unasked requests are over the limit, even
  // after a new load, until SentByUser.
  filter.OpenedUnasked();
  EXPECT_EQ(filter.Decide(false, "http://a.cn/", config), Verdict::kOverLimit);
  filter.PageLoadStarted();
  EXPECT_EQ(filter.Decide(false, "http://a.cn/", config), Verdict::kOverLimit);
  EXPECT_EQ(filter.Decide(true, "http://a.cn/", config), Verdict::kOpen);
  filter.SentByUser();
  EXPECT_EQ(filter.Decide(false, "http://a.cn/", config), Verdict::kOpen);
}

// The scheme is found after leading blanks and control characters, ignoring case and any tabs or
// newlines inside it. It must begin the address and end in ':'.
TEST(ScriptAddressTest, SpellingsTheEngineStillRuns) {
  struct Case {
    const char* address;
    bool script;
  } const cases[] = {
      {"javascript:alert(1)", true},
      {"JAVASCRIPT:alert(1)", true},
      {"  \x01javascript:alert(1)", true},
      {"java\tscr\nipt:alert(1)", true},
      {"javascript:", true},
      {"javascript", false},
      {"http://a.cn/javascript:alert(1)", false},
      {"a javascript:alert(1)", false},
      {"mnu:start", false},
      {"", false},
  };
  // fromLatin1 keeps the \x01 byte as one control character.
  for (const Case& c : cases) EXPECT_EQ(IsScriptAddress(QString::fromLatin1(c.address)), c.script) << c.address;
}

}  // namespace
