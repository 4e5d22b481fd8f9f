#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "browsing/AddressFixup.h"

// Found by argument-dependent lookup, so outside the unnamed namespace.
void PrintTo(const AddressFixup::Decision& decision, std::ostream* out) {
  // Indexed by the action's integer value, so a new action or a reordered enum needs this table
  // changed to match.
  static const char* const kNames[] = {"nothing", "navigate", "search"};
  *out << kNames[static_cast<int>(decision.action)] << ' ' << decision.text.toStdString();
}

namespace {

using Action = AddressFixup::Decision::Action;
using Decision = AddressFixup::Decision;

Decision Navigate(const char* address) { return {Action::kNavigate, QString::fromUtf8(address)}; }
Decision Search(const char* keywords) { return {Action::kSearch, QString::fromUtf8(keywords)}; }

struct GoCase {
  const char* typed;
  bool ctrl;
  Decision expected;
};

TEST(AddressFixupTest, GoTurnsTypedTextIntoANavigationOrASearch) {
  const GoCase cases[] = {
      {"abc.com", false, Navigate("http://abc.com")},
      {"http://abc.com/x", false, Navigate("http://abc.com/x")},
      {"//host/share", false, Navigate("//host/share")},
      {"mnu:start", false, Navigate("mnu:start")},
      {"c:\\temp\\a.htm", false, Navigate("c:\\temp\\a.htm")},
      {"a\\b", false, Navigate("http://a\\b")},
      {"localhost", false, Navigate("http://localhost")},
      {"localhostx", false, Search("localhostx")},
      {"Localhost", false, Search("Localhost")},
      {"two words", false, Search("twowords")},
      {" abc . com ", false, Navigate("http://abc.com")},
      {"abc。com", false, Navigate("http://abc.com")},
      {"mnu:blank", false, Navigate("about:blank")},
      {"mnu: blank", false, Navigate("about:blank")},
      {"中文", false, Search("中文")},
      {"中文。com", false, Search("中文.com")},
      {"http://例子.cn/路径", false, Navigate("http://例子.cn/路径")},
      {"www.例子.cn", false, Navigate("http://www.例子.cn")},
      {"", false, {}},
      {"   ", true, {}},
      // A host with a port is an address, not a scheme.
      {"127.0.0.1:3456", false, Navigate("http://127.0.0.1:3456")},
      {"localhost:8080/a?b=1", false, Navigate("http://localhost:8080/a?b=1")},
      {"www.abc.com:81", false, Navigate("http://www.abc.com:81")},
      {"[::1]:8080", false, Navigate("http://[::1]:8080")},
      {"about:blank", false, Navigate("about:blank")},
      {"javascript:a.b", false, Navigate("javascript:a.b")},
      {"abc", true, Navigate("http://www.abc.com")},
      {"abc.com", true, Navigate("http://www.abc.com")},
      {"abc.cn", true, Navigate("http://www.abc.cn.com")},
      {"http://www.abc.cn", true, Navigate("http://www.abc.cn")},
      {"中文", true, Navigate("http://www.中文.com")},
  };
  for (const GoCase& c : cases) {
    EXPECT_EQ(AddressFixup::Go(QString::fromUtf8(c.typed), c.ctrl), c.expected) << c.typed << " ctrl=" << c.ctrl;
  }
}

struct EnterCase {
  const char* typed;
  qsizetype selection_start;
  qsizetype selection_end;
  bool shift;
  Decision expected;
};

TEST(AddressFixupTest, EnterWithModifiersAddsTheSiteSuffixAfterCuttingTheCompletion) {
  // Rows are: text, selection start and end, Shift, and the expected decision. Shift picks ".net"
  // over ".com", and only a matching suffix is not added again, so "abc.com" with Shift gives
  // "abc.com.net".
  const EnterCase cases[] = {
      {"abc", 0, 0, false, Navigate("http://www.abc.com")},
      {"abc", 0, 0, true, Navigate("http://www.abc.net")},
      {"abc.net", 0, 0, true, Navigate("http://www.abc.net")},
      {"abc.com", 0, 0, true, Navigate("http://www.abc.com.net")},
      {"http://www.abc.cn", 0, 0, true, Navigate("http://www.abc.cn")},
      {"http://www.abc.cn", 0, 0, false, Navigate("http://www.abc.cn")},
      {"a b", 0, 0, false, Navigate("http://www.ab.com")},
      // The inline completion tail is cut off, blanks before it or not.
      {"sinacom.cn", 4, 10, false, Navigate("http://www.sina.com")},
      {"s i nacom.cn", 6, 12, true, Navigate("http://www.sina.net")},
      // No selection (start not before end), or one past the text: kept whole.
      {"sina", 4, 4, false, Navigate("http://www.sina.com")},
      {"sina", 2, 1, false, Navigate("http://www.sina.com")},
      {"sina", 9, 12, false, Navigate("http://www.sina.com")},
      {"abc", 0, 3, false, {}},
      // Only Go knows the "mnu:blank" alias.
      {"mnu:blank", 0, 0, false, Navigate("http://www.mnu:blank.com")},
  };
  for (const EnterCase& c : cases) {
    EXPECT_EQ(AddressFixup::EnterWithModifiers(QString::fromUtf8(c.typed), c.selection_start, c.selection_end,
                                               c.shift),
              c.expected)
        << c.typed << " shift=" << c.shift;
  }
}

TEST(AddressFixupTest, FieldTextIsReadUpToItsLimit) {
  // kMaxFieldChars-4 a's plus ".com" exactly fill the limit, so "/tail" lies beyond it and is cut
  // off.
  const QString long_host = QString(AddressFixup::kMaxFieldChars - 4, u'a') + ".com" + "/tail";
  EXPECT_EQ(AddressFixup::Clean(long_host), QString(AddressFixup::kMaxFieldChars - 4, u'a') + ".com");
  // Blanks are removed after the cut, so they cost field characters.
  EXPECT_EQ(AddressFixup::Clean(QString(AddressFixup::kMaxFieldChars, u' ') + "abc"), "");
}

TEST(AddressFixupTest, AnyTypedTextGivesADecision) {
  QString controls;
  // All 32 C0 control characters, from 0 to 31.
  for (char16_t c = 0; c < 32; ++c) controls += QChar(c);
  const QString lone_surrogates = QString(QChar(0xD800)) + "abc" + QChar(0xDC00);
  const QString huge = QString(100000, u'x');
  struct Case {
    QString typed;
    Action expected;
  };
  const Case cases[] = {
      {controls, Action::kSearch},
      {controls + ".com", Action::kNavigate},
      {lone_surrogates, Action::kSearch},
      {QString(QChar(0xD83D)) + ".com", Action::kSearch},
      {huge, Action::kSearch},
      {huge + ".com", Action::kSearch},  // the suffix lies beyond the limit
  };
  for (const Case& c : cases) {
    for (bool ctrl : {false, true}) {
      const Decision go = AddressFixup::Go(c.typed, ctrl);
      EXPECT_LE(go.text.size(), AddressFixup::kMaxFieldChars + 16);
      if (!ctrl) {
        EXPECT_EQ(go.action, c.expected) << c.typed.left(40).toStdString();
      }
      // The range from 1 to the end cuts off all but the first character, and each case must still
      // give some action.
      const Decision enter = AddressFixup::EnterWithModifiers(c.typed, 1, c.typed.size(), ctrl);
      EXPECT_NE(enter.action, Action::kNothing);
    }
  }
}

}  // namespace
