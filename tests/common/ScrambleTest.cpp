/*
 * Pins down how scramble turns text into pairs of letters and back. The tests cover fixed
 * examples, round trips, how odd letter input is read, the byte limit on stored text, and
 * characters the ANSI code page cannot hold. Most cases run both directions, since only the round
 * trip shows what is really stored.
 */
#include "common/Scramble.h"

#include <QRegularExpression>

#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

TEST(ScrambleTest, KnownForms) {
  // 'a' ^ 'Q' = 0x30, 'b' ^ '4' = 0x56, 'c' ^ 'r' = 0x11; GBK D6 D0 ^ "Q4" = 87 E4.
  const std::vector<std::pair<QString, QString>> cases = {
      {u""_s, u""_s}, {u"abc"_s, u"DAFGBB"_s}, {u"中"_s, u"IHOE"_s}};
  for (const auto& [text, letters] : cases) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(scramble::Scramble(text), letters);
    EXPECT_EQ(scramble::Unscramble(letters), text);
  }
}

TEST(ScrambleTest, RoundTripsUsingLettersAToPOnly) {
  // Each byte becomes two letters from A to P, the first for the high four bits and the second for
  // the low four, so any valid output is an even run of those letters.
  const QRegularExpression letters_a_to_p(u"^([A-P][A-P])*$"_s);
  for (const QString& text : {u"user@example.com"_s, u"P@ss w0rd!~"_s, u"网络收藏夹 账号 2024"_s,
                              u"\x7f\x01 key cycles past eight bytes"_s}) {
    SCOPED_TRACE(text.toStdString());
    const QString scrambled = scramble::Scramble(text);
    EXPECT_TRUE(letters_a_to_p.match(scrambled).hasMatch()) << scrambled.toStdString();
    EXPECT_EQ(scramble::Unscramble(scrambled), text);
  }
}

TEST(ScrambleTest, ReadsLettersUpToQAndCountsOthersAsZero) {
  const std::vector<std::pair<QString, QString>> cases = {
      {u"AQ"_s, u"A"_s},      // 0 * 16 + 16 = 0x10, ^ 'Q'
      {u"QA"_s, u"Q"_s},      // 16 * 16 = 256 wraps to 0
      {u"ZA"_s, u"Q"_s},      // "Z" counts as 0
      {u"aA"_s, u"Q"_s},      // so does a small letter
      {u"DAF"_s, u"a"_s},     // a lone last letter is ignored
      {u"DADEBB"_s, u"a"_s},  // a zero byte ends the text
  };
  for (const auto& [letters, text] : cases) {
    SCOPED_TRACE(letters.toStdString());
    EXPECT_EQ(scramble::Unscramble(letters), text);
  }
}

TEST(ScrambleTest, StoresAtMostTheLimitAtAWholeCharacter) {
  const qsizetype limit = scramble::kMaxTextBytes;
  // Each 中 takes two bytes in the ANSI code page, so this string is twice the limit in bytes and
  // only limit / 2 of its characters fit.
  const QString chinese = u"中"_s.repeated(limit);
  struct Case {
    const char* what;
    QString text;
    QString stored;
  };
  const std::vector<Case> cases = {
      {"bytes up to the limit are kept", QString(limit, u'a'), QString(limit, u'a')},
      {"the byte past it is dropped", QString(limit + 1, u'a'), QString(limit, u'a')},
      {"a double-byte character that fits exactly", u"a"_s + chinese.left(limit / 2),
       u"a"_s + chinese.left(limit / 2)},
      {"one that would straddle the limit is dropped whole", chinese, chinese.left(limit / 2)},
      {"so is a surrogate pair, though each half would be a \"?\"", QString(limit - 1, u'a') + u"😀"_s,
       QString(limit - 1, u'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString scrambled = scramble::Scramble(c.text);
    EXPECT_LE(scrambled.size(), 10239);
    EXPECT_EQ(scramble::Unscramble(scrambled), c.stored);
  }
}

TEST(ScrambleTest, CharactersOutsideTheAnsiCodePageBecomeQuestionMarks) {
  // 密码 has a form in the code page and survives; the last two characters have none, and each comes
  // back as a single question mark.
  EXPECT_EQ(scramble::Unscramble(scramble::Scramble(u"密码กา"_s)), u"密码??"_s);
}

}  // namespace
