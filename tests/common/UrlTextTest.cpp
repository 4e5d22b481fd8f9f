#include "common/UrlText.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(UrlTextTest, HostOfAnAddress) {
  // The host can keep a port or a query, because only a slash ends it. Any address without one of
  // the two prefixes at its very start gives an empty host.
  const std::vector<std::pair<QString, QString>> cases = {
      {"http://www.example.com/a/b.html", "www.example.com"},
      {"https://example.com", "example.com"},
      {"http://example.com:8080/", "example.com:8080"},
      {"http://example.com?q=1", "example.com?q=1"},
      {"HTTP://Example.com/", "Example.com"},
      {"http://", ""},
      {"http:example.com/", ""},
      {"ftp://example.com/", ""},
      {"mnu:start", ""},
      {"www.example.com/http://x", ""},
      {"", ""},
  };
  for (const auto& [address, host] : cases) {
    SCOPED_TRACE(address.toStdString());
    EXPECT_EQ(urltext::HostOf(address), host);
  }
}

TEST(UrlTextTest, NonAsciiTextIsSearchedFor) {
  const std::vector<std::pair<QString, bool>> cases = {
      {"www.example.com", false},  {"", false},    {QString(QChar(127)), false},
      {QString(QChar(128)), true}, {"新闻", true}, {"example.com/é", true},
  };
  for (const auto& [text, non_ascii] : cases) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(urltext::HasNonAscii(text), non_ascii);
  }
}

}  // namespace
