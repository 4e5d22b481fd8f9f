#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "browsing/RecoveryPageList.h"

namespace {

// Line i of the list, its box "idbox_<i>" and entry i of Offered() must
// stay the same page: the frame opens the offered entry a box names.
TEST(RecoveryPageListTest, LinesBoxesAndOfferedPagesLineUp) {
  const QList<RecentPage> pages = {
      {"javascript:alert(1)", "script"},
      {"http://a.example/?q=1&r=<2>", "A \"页\""},
      {"file:///etc/passwd", "file"},
      {"https://b.example/", ""},
      {"view-source:http://a.example/", "view-source:http://a.example/"},
  };
  const QList<RecentPage> offered = RecoveryPageList::Offered(pages);
  ASSERT_EQ(offered, (QList<RecentPage>{pages[1], pages[3]}));
  // The address goes under the title, escaped like it.
  EXPECT_EQ(RecoveryPageList::Html(pages),
            "<ul>"
            "<li><input type=\"checkbox\" checked value=\"\" id=\"idbox_0\"><span class=\"rec-page\">"
            "<a href=\"http://a.example/?q=1&amp;r=&lt;2&gt;\" id=\"idUrl_0\""
            " title=\"http://a.example/?q=1&amp;r=&lt;2&gt;\">"
            "A &quot;页&quot;</a><span class=\"rec-url\">http://a.example/?q=1&amp;r=&lt;2&gt;</span></span></li>\r\n"
            "<li><input type=\"checkbox\" checked value=\"\" id=\"idbox_1\"><span class=\"rec-page\">"
            "<a href=\"https://b.example/\" id=\"idUrl_1\" title=\"https://b.example/\">https://b.example/</a>"
            "</span></li>\r\n"
            "</ul>");
  EXPECT_EQ(RecoveryPageList::Html({}), "<ul></ul>");
}

TEST(RecoveryPageListTest, IndexOfBox) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"idbox_0", 0}, {"idbox_12", 12}, {"idbox_", std::nullopt}, {"idbox_x", std::nullopt},
      {"idbox_-1", std::nullopt}, {"idUrl_1", std::nullopt}, {"autoClose", std::nullopt},
      {"idbox_99999999999", std::nullopt},
  };
  for (const auto& [id, index] : cases) EXPECT_EQ(RecoveryPageList::IndexOfBox(id), index) << id;
}

}  // namespace
