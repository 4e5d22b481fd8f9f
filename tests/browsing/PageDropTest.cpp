/*
 * Checks page_drop::AddressesToOpen, which turns a drop's URLs and text into the addresses to
 * open, one tab each, or an empty list when nothing should open. A case table builds one QMimeData
 * per case, and a second test drops more files than page_drop::kMaxTabs allows. The files are
 * written into a TempDir that the fixture owns.
 */
#include <gtest/gtest.h>

#include <QMimeData>
#include <QUrl>

#include "QtPrinters.h"
#include "TempDir.h"
#include "browsing/PageDrop.h"

namespace {

class PageDropTest : public ::testing::Test {
 protected:
  QString File(const QString& name, const QByteArray& bytes = "x") { return files_.Write(name, bytes); }
  static QString FileAddress(const QString& path) { return QUrl::fromLocalFile(path).toString(); }

  TempDir files_;
};

TEST_F(PageDropTest, WhatADropOpens) {
  const QString shortcut =
      File("站点.url", "[InternetShortcut]\r\nURL=https://site.example/a?b=c\r\nIconIndex=0\r\n");
  // A lower-case section, an upper-case key, a byte order mark, LF endings and blanks around '='
  // still yield the address, so reading a shortcut tolerates all of them.
  const QString upper = File("OTHER.URL", "\xEF\xBB\xBF[internetshortcut]\nurl = http://other.example/\n");
  const QString empty_shortcut = File("empty.url", "[InternetShortcut]\r\n");
  const QString script_shortcut = File("evil.url", "[InternetShortcut]\r\nURL=javascript:alert(1)\r\n");
  const QString document = File("page.html");

  struct Case {
    const char* what;
    QList<QUrl> urls;
    QString text;
    QStringList expected;
  };
  const Case cases[] = {
      {"dragged link", {QUrl("http://site.example/x")}, "http://site.example/x", {"http://site.example/x"}},
      {"files, one tab each",
       {QUrl::fromLocalFile(document), QUrl::fromLocalFile(shortcut), QUrl::fromLocalFile(upper)},
       {},
       {FileAddress(document), "https://site.example/a?b=c", "http://other.example/"}},
      {"shortcut without an address, or with a script",
       {QUrl::fromLocalFile(empty_shortcut), QUrl::fromLocalFile(script_shortcut)},
       {},
       {}},
      {"missing shortcut file", {QUrl::fromLocalFile(files_.Path("gone.url"))}, {}, {}},
      {"script link", {QUrl("javascript:alert(1)")}, {}, {}},
      {"data link", {QUrl("data:text/html,<b>x</b>")}, {}, {}},
      {"internal page link", {QUrl("mnu:start")}, {}, {"mnu:start"}},
      {"text address", {}, "  www.site.example/path \n", {"http://www.site.example/path"}},
      {"text with a scheme", {}, "https://site.example", {"https://site.example"}},
      {"words go to the page", {}, "hello world", {}},
      {"one word goes to the page", {}, "hello", {}},
      {"Chinese text goes to the page", {}, "你好.中国", {}},
      {"script text", {}, "javascript:alert(1)", {}},
      {"empty", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QMimeData data;
    if (!c.urls.isEmpty()) data.setUrls(c.urls);
    // Null text is left unset, so the empty case carries neither URLs nor text.
    if (!c.text.isNull()) data.setText(c.text);
    EXPECT_EQ(page_drop::AddressesToOpen(data), c.expected);
  }
}

TEST_F(PageDropTest, ManyFilesOpenOnlyTheFirstTabs) {
  QList<QUrl> urls;
  for (int i = 0; i < page_drop::kMaxTabs + 5; ++i) urls.append(QUrl::fromLocalFile(File(QString::number(i) + ".txt")));
  QMimeData data;
  data.setUrls(urls);
  const QStringList addresses = page_drop::AddressesToOpen(data);
  ASSERT_EQ(addresses.size(), page_drop::kMaxTabs);
  // The cut keeps the front: the first dropped file is still the first address.
  EXPECT_EQ(addresses.first(), urls.first().toString());
}

}  // namespace
