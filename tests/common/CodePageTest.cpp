/*
 * Tests codepage conversions between QString and bytes, with the code page chosen by number. They
 * check that the ANSI code page is GBK, that characters a page cannot hold become '?' and set a
 * replaced flag, and that bytes that cannot be decoded become '?'. They also check that an unknown
 * page yields empty output and that long texts convert without being cut short.
 */
#include "common/CodePage.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace codepage;
using namespace Qt::StringLiterals;

struct TableCase {
  int code_page;
  QString text;
  QByteArray bytes;
};

TEST(CodePageTest, ConvertsBothWays) {
  const std::vector<TableCase> cases = {
      {kAnsi, u"中文标题 a1"_s, "\xD6\xD0\xCE\xC4\xB1\xEA\xCC\xE2 a1"},
      {kGbk, u"€"_s, "\x80"},
      {1252, u"€é"_s, "\x80\xE9"},
      {20866, u"Привет"_s, "\xF0\xD2\xC9\xD7\xC5\xD4"},
      {kUtf8, u"中😀"_s, "\xE4\xB8\xAD\xF0\x9F\x98\x80"},
      {kUtf16Le, u"中a"_s, QByteArray("\x2D\x4E\x61\x00", 4)},
      // A stateful encoder must be flushed at the end.
      {kUtf7, u"中"_s, "+Ti0-"},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.code_page);
    EXPECT_TRUE(IsSupported(c.code_page));
    // replaced starts true, so the check that follows proves FromUnicode clears it when nothing
    // was lost.
    bool replaced = true;
    EXPECT_EQ(FromUnicode(c.text, c.code_page, &replaced), c.bytes);
    EXPECT_FALSE(replaced);
    bool ok = false;
    // Round trip: the same bytes must decode back to the original text with ok set.
    EXPECT_EQ(ToUnicode(c.bytes, c.code_page, &ok), c.text);
    EXPECT_TRUE(ok);
  }
}

TEST(CodePageTest, TheAnsiCodePageIsGbk) {
  EXPECT_EQ(AnsiCodePage(), kGbk);
  EXPECT_EQ(FromAnsi(ToAnsi(u"网络收藏夹")), u"网络收藏夹");
}

TEST(CodePageTest, ReportsCharactersTheCodePageCannotHold) {
  const std::vector<std::pair<QString, QByteArray>> cases = {
      {u"aกb"_s, "a?b"},
      {u"😀"_s, "??"},  // one mark per UTF-16 unit
      {QString(QChar(0xD800)), "?"},
  };
  for (const auto& [text, bytes] : cases) {
    SCOPED_TRACE(text.toStdString());
    bool replaced = false;
    EXPECT_EQ(ToAnsi(text, &replaced), bytes);
    EXPECT_TRUE(replaced);
  }
  bool replaced = false;
  // Code page 1252 cannot hold this Cyrillic letter, so FromUnicode marks it even with an explicit
  // page number.
  EXPECT_EQ(FromUnicode(u"ж", 1252, &replaced), "?");
  EXPECT_TRUE(replaced);
}

TEST(CodePageTest, UndecodableBytesBecomeQuestionMarks) {
  EXPECT_EQ(FromAnsi("a\xFF"
                     "b"),
            u"a?b");
  // A trailing lead byte with no second byte still yields one '?' and is not dropped.
  EXPECT_EQ(FromAnsi("a\xD6"), u"a?") << "half a character at the end";
  EXPECT_EQ(ToUnicode("a\xC3", kUtf8), u"a?");
}

TEST(CodePageTest, AnUnknownCodePageGivesNothing) {
  EXPECT_FALSE(IsSupported(12345));
  bool ok = true;
  EXPECT_TRUE(ToUnicode("abc", 12345, &ok).isEmpty());
  EXPECT_FALSE(ok);
  bool replaced = false;
  EXPECT_TRUE(FromUnicode(u"abc", 12345, &replaced).isEmpty());
  // replaced means text was lost, so it is set for non-empty input to an unknown page and left
  // clear for empty input.
  EXPECT_TRUE(replaced) << "the text was lost";
  EXPECT_TRUE(FromUnicode(u"", 12345, &replaced).isEmpty());
  EXPECT_FALSE(replaced) << "nothing was lost";
}

TEST(CodePageTest, LongTextsConvertWhole) {
  // 100000 UTF-16 units, mixing two-byte and one-byte ANSI characters.
  const QString text = QString(u"中a"_s).repeated(50000);
  EXPECT_EQ(FromAnsi(ToAnsi(text)), text);
}

}  // namespace
