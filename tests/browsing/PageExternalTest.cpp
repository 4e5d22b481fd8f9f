/*
 * Tests PageExternal, the calls a page's script may make on the program: its member names and
 * their dispatch ids, which callers may learn the logged-in account, and how AddFavorite arguments
 * are checked. Each call passes a Caller with the tab's page address, the calling document's
 * address and whether a user action is in progress, plus an AccountProvider that is asked for the
 * account. Call returns an Outcome, whose kind, value, address and title are compared.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "browsing/PageExternal.h"

namespace {

using Kind = PageExternal::Outcome::Kind;

const QUrl kInternal(QStringLiteral("mnu:start"));
const QUrl kWeb(QStringLiteral("http://site.example/page"));

// A provider that always reports a logged-in account with a fixed name.
PageExternal::AccountProvider Alice() {
  return [] { return PageExternal::Account{true, QStringLiteral("alice")}; };
}

TEST(PageExternalTest, NamesAndIdentifiers) {
  EXPECT_EQ(PageExternal::MemberNames(), (QStringList{"AddFavorite", "IsLogin", "GetUsername"}));
  EXPECT_EQ(PageExternal::DispatchId("AddFavorite"), 4);
  EXPECT_EQ(PageExternal::DispatchId("IsLogin"), 257);
  EXPECT_EQ(PageExternal::DispatchId("GetUsername"), 258);
  // Lookup is exact and case-sensitive: a trailing blank, another case, or names that script
  // objects have anyway all give -1.
  for (const char* unknown : {"", "getusername", "AddFavorite ", "toString", "__proto__"})
    EXPECT_EQ(PageExternal::DispatchId(unknown), -1) << unknown;
}

// Who learns the account: only a document that both the engine and the
// document itself place on one of the program's pages.
TEST(PageExternalTest, OnlyInternalDocumentsLearnTheAccount) {
  struct Case {
    QUrl page;
    QUrl document;
    bool internal;
  };
  // Both addresses must be in the program's own scheme. Another of its pages with a fragment still
  // counts, while a file path holding the same word does not.
  const Case cases[] = {
      {kInternal, kInternal, true},
      {kInternal, QUrl("mnu:last#x"), true},
      {kWeb, kWeb, false},
      // A web document claiming to be ours, or a message of a web document
      // arriving after the tab moved on to one of our pages.
      {kWeb, kInternal, false},
      {kInternal, kWeb, false},
      {QUrl("file:///home/u/mnu.html"), QUrl("file:///home/u/mnu.html"), false},
      {QUrl(), QUrl(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page.toString().toStdString() + " / " + c.document.toString().toStdString());
    const PageExternal::Caller caller{c.page, c.document, true};
    // A refused caller gets false and an empty string as values, not an error.
    EXPECT_EQ(PageExternal::Call(caller, "IsLogin", {}, Alice()).value, QVariant(c.internal));
    EXPECT_EQ(PageExternal::Call(caller, "GetUsername", {}, Alice()).value,
              QVariant(c.internal ? QStringLiteral("alice") : QString()));
  }
  // No provider: no account.
  const PageExternal::Caller ours{kInternal, kInternal, false};
  // An empty provider gives no account, even to an internal caller.
  EXPECT_EQ(PageExternal::Call(ours, "GetUsername", {}, {}).value, QVariant(QString()));
  EXPECT_EQ(PageExternal::Call(ours, "IsLogin", {}, {}).value, QVariant(false));
  EXPECT_EQ(PageExternal::Call(ours, "Exec", {}, Alice()).kind, Kind::kUnknownName);
}

TEST(PageExternalTest, AddFavoriteArguments) {
  struct Case {
    const char* what;
    QVariantList args;
    bool internal;
    bool user_activated;
    Kind kind;
  };
  const QString address = QStringLiteral("https://site.example/a?b=c");
  // AddFavorite needs exactly two strings, a web address and a title. A web page also needs a user
  // action while an internal page does not, and script, file, internal or scheme-less addresses
  // give kNothing.
  const Case cases[] = {
      {"two strings after a click", {address, "标题"}, false, true, Kind::kAskAddFavorite},
      {"internal page, no click needed", {address, "标题"}, true, false, Kind::kAskAddFavorite},
      {"web page without a user action", {address, "标题"}, false, false, Kind::kNothing},
      {"one argument", {address}, true, true, Kind::kNothing},
      {"three arguments", {address, "t", "x"}, true, true, Kind::kNothing},
      {"no arguments", {}, true, true, Kind::kNothing},
      {"number title", {address, 5}, true, true, Kind::kNothing},
      {"null address", {QVariant(), "t"}, true, true, Kind::kNothing},
      {"script address", {"javascript:alert(1)", "t"}, true, true, Kind::kNothing},
      {"local file", {"file:///etc/passwd", "t"}, true, true, Kind::kNothing},
      {"internal page", {"mnu:cfg", "t"}, true, true, Kind::kNothing},
      {"not an address", {"site.example", "t"}, true, true, Kind::kNothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QUrl page = c.internal ? kInternal : kWeb;
    const PageExternal::Outcome outcome =
        PageExternal::Call({page, page, c.user_activated}, "AddFavorite", c.args, Alice());
    EXPECT_EQ(outcome.kind, c.kind);
    if (c.kind == Kind::kAskAddFavorite) {
      EXPECT_EQ(outcome.address, address);
      EXPECT_EQ(outcome.title, "标题");
    }
  }
  // A page's title cannot flood the dialog.
  const PageExternal::Outcome long_title =
      PageExternal::Call({kWeb, kWeb, true}, "AddFavorite", {address, QString(5000, u'长')}, {});
  // Even with an empty provider, the outcome's title is cut to kMaxTitleChars.
  EXPECT_EQ(long_title.title.size(), PageExternal::kMaxTitleChars);
}

}  // namespace
