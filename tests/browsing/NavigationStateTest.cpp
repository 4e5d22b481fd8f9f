/*
 * Checks how NavigationState keeps its own back/forward list and the addresses around error pages.
 * It also checks the zoom steps in page_zoom and the name-to-file mapping in internal_pages. Visit
 * makes the three calls a finished load reports, in order: Navigate, NavigationStarted,
 * NavigationCompleted. The error-page test makes the same calls one at a time with a failed load
 * in between.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "browsing/InternalPages.h"
#include "browsing/NavigationState.h"
#include "browsing/PageZoom.h"
#include "commands/Commands.h"

namespace {

using Entry = NavigationState::HistoryEntry;

void Visit(NavigationState& state, const QString& address, const QString& title) {
  state.Navigate(address);
  state.NavigationStarted(address);
  state.NavigationCompleted(address, title);
}

TEST(NavigationStateTest, OwnHistoryRecordsRealPagesOnly) {
  NavigationState state;
  // Blank, internal and error pages are not recorded. Revisiting A adds no second entry, keeps its
  // first title, and leaves the index on C (1).
  Visit(state, "about:blank", "");
  Visit(state, "mnu:start", "新标签页");
  Visit(state, "http://a/", "A");
  Visit(state, "mnu:err?http://b/", "网页无法访问");
  Visit(state, "http://c/", "C");
  Visit(state, "http://a/", "A again");  // already listed
  EXPECT_EQ(state.History(), (QList<Entry>{{"A", "http://a/"}, {"C", "http://c/"}}));
  EXPECT_EQ(state.HistoryIndex(), 1);
}

TEST(NavigationStateTest, NewPageCutsForwardEntriesUnlessItCameFromTheList) {
  NavigationState state;
  for (const char* address : {"http://a/", "http://b/", "http://c/"}) Visit(state, address, address);

  // Going to an entry from the list returns that entry, and completing it keeps the later entries
  // as forward entries.
  const auto entry = state.GoToHistoryEntry(0);
  ASSERT_TRUE(entry);
  state.NavigationCompleted(entry->address, entry->title);
  EXPECT_EQ(state.History().size(), 3) << "a navigation from the list keeps the rest";
  EXPECT_EQ(state.ForwardEntries().size(), 2);

  // A new page opened from entry 0 drops B and C, so only A and D remain. An index past the end
  // gives no entry.
  Visit(state, "http://d/", "D");
  EXPECT_EQ(state.History(), (QList<Entry>{{"http://a/", "http://a/"}, {"D", "http://d/"}}));
  EXPECT_EQ(state.BackEntries().first().address, "http://a/");
  EXPECT_FALSE(state.GoToHistoryEntry(5));
}

TEST(NavigationStateTest, AddressesAroundAnErrorPage) {
  NavigationState state;
  Visit(state, "http://ok/", "OK");
  state.Navigate("http://down/");
  state.NavigationStarted("http://down/");
  const auto error_page = NavigationState::PageForFailedLoad("http://down/");
  ASSERT_TRUE(error_page);
  EXPECT_EQ(*error_page, "mnu:err?http://down/");
  // The internal error page loads in place of the failed address.
  state.Navigate(*error_page);
  state.NavigationStarted(*error_page);
  state.NavigationCompleted(*error_page, "网页无法访问");

  // The address bar and the current address report the failed address, while PageAddress keeps the
  // internal one.
  EXPECT_EQ(state.LastRealAddress(), "http://down/");
  EXPECT_EQ(state.CurrentAddress(), "http://down/");
  EXPECT_EQ(state.PageAddress(), "mnu:err?http://down/");
  EXPECT_EQ(state.AddressBarText(), "http://down/");
  // Failures that are not pages to show, and error pages failing themselves.
  EXPECT_FALSE(NavigationState::PageForFailedLoad("mailto:someone@example.com"));
  EXPECT_FALSE(NavigationState::PageForFailedLoad("javascript:void(0)"));
  EXPECT_FALSE(NavigationState::PageForFailedLoad("mnu:err?http://x/"));
  EXPECT_FALSE(state.NavigationStarted("javascript:alert(1)"));
}

TEST(NavigationStateTest, ErrorTitlesAndSchemes) {
  EXPECT_EQ(NavigationState::ErrorPageForTitle("无法找到该页"), internal_pages::kNotFound);
  EXPECT_EQ(NavigationState::ErrorPageForTitle("HTTP 404 未找到"), internal_pages::kNotFound);
  EXPECT_EQ(NavigationState::ErrorPageForTitle("无法显示该网页"), internal_pages::kError);
  EXPECT_EQ(NavigationState::ErrorPageForTitle("中国电信DNS纠错页"), internal_pages::kError);
  // Only a whole title maps to an error page, so the same words with a suffix do not.
  EXPECT_FALSE(NavigationState::ErrorPageForTitle("无法找到该页 - 论坛"));
  EXPECT_EQ(NavigationState::WithScheme("www.a.cn"), "http://www.a.cn");
  EXPECT_EQ(NavigationState::WithScheme("ftp://a"), "ftp://a");
  EXPECT_EQ(NavigationState::WithScheme("about:blank"), "about:blank");
  // Internal pages are preceded by about:blank as a first step, other addresses load directly, and
  // an empty address gives no steps.
  EXPECT_EQ(FirstNavigationSteps("mnu:start"), QStringList({"about:blank", "mnu:start"}));
  EXPECT_EQ(FirstNavigationSteps("mnu:last"), QStringList({"about:blank", "mnu:last"}));
  EXPECT_EQ(FirstNavigationSteps("http://a/"), QStringList({"http://a/"}));
  EXPECT_TRUE(FirstNavigationSteps("").isEmpty());
}

TEST(PageZoomTest, Steps) {
  struct Case {
    int command;
    int current;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {kCmdZoomOut, 10, std::nullopt}, {kCmdZoomOut, 11, 1},   {kCmdZoomIn, 400, 410},
      {kCmdZoomReset, 250, 100},       {kCmdZoom30, 100, 30},  {kCmdZoom400, 100, 400},
      {40055, 100, 130},               {12345, 100, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(page_zoom::ForCommand(c.command, c.current), c.expected) << c.command;
  // 410 percent gives a factor of 4.1, but 10 gives 0.25 rather than 0.10.
  EXPECT_DOUBLE_EQ(page_zoom::EngineFactor(10), 0.25);
  EXPECT_DOUBLE_EQ(page_zoom::EngineFactor(410), 4.1);
}

TEST(InternalPagesTest, NamesAndFiles) {
  EXPECT_EQ(internal_pages::FileForName("start"), "start.html");
  EXPECT_EQ(internal_pages::FileForName("404err"), "404error.html");
  EXPECT_EQ(internal_pages::FileForName("vello.css"), "vello.css");
  // Nothing outside the html folder.
  for (const char* name : {"../cfg.ini", "/etc/passwd", "a/b.css", "..", "", "x"})
    EXPECT_TRUE(internal_pages::FileForName(name).isEmpty()) << name;
  // Any error page name followed by "?" counts, while "errata" does not. The failed address keeps
  // its query and fragment.
  EXPECT_TRUE(internal_pages::IsErrorPage("mnu:404err?http://a/?b#c"));
  EXPECT_FALSE(internal_pages::IsErrorPage("mnu:errata"));
  EXPECT_EQ(internal_pages::FailedAddressOf("mnu:err?http://a/?b=1#c"), "http://a/?b=1#c");
  EXPECT_EQ(internal_pages::MimeTypeFor("vello.css"), "text/css");
}

}  // namespace
