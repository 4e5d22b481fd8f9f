/*
 * Tests base64::Encode and base64::Decode against fixed vectors and against Qt's own toBase64 on
 * random input. They also check that Decode reports failure through its ok flag and returns
 * nothing on malformed text.
 */
#include "common/Base64.h"

#include <QRandomGenerator>

#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(Base64Test, Rfc4648Vectors) {
  const std::vector<std::pair<QByteArray, QByteArray>> cases = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [bytes, text] : cases) {
    SCOPED_TRACE(bytes.toStdString());
    EXPECT_EQ(base64::Encode(bytes), text);
    bool ok = false;
    EXPECT_EQ(base64::Decode(text, &ok), bytes);
    EXPECT_TRUE(ok);
  }
}

TEST(Base64Test, AgreesWithQtOnRandomInputs) {
  // The fixed seed makes the random cases the same on every run. The first 100 inputs are shorter
  // than 8 bytes so every padding case comes up; the rest are up to 4999 bytes long.
  QRandomGenerator random(4648);
  for (int i = 0; i < 300; ++i) {
    QByteArray bytes(random.bounded(i < 100 ? 8 : 5000), Qt::Uninitialized);
    for (char& b : bytes) b = static_cast<char>(random.bounded(256));
    const QByteArray text = base64::Encode(bytes);
    ASSERT_EQ(text, bytes.toBase64());
    ASSERT_EQ(base64::Decode(text), bytes);
  }
}

TEST(Base64Test, DecodingBadInputIsDefined) {
  struct Case {
    QByteArray text;
    bool ok;
    QByteArray bytes;
  };
  // Whitespace anywhere and missing trailing padding are accepted. A single leftover character,
  // padding in the middle, characters outside the standard alphabet (including '-' and '_'),
  // non-ASCII bytes and zero bytes all fail with empty output.
  const std::vector<Case> cases = {
      {"Zm9v\r\nYmFy", true, "foobar"},
      {" Zm 9v\t", true, "foo"},
      {"Zm8", true, "fo"},
      {"Zg", true, "f"},
      {"Zm8=\n", true, "fo"},
      {"Z", false, ""},
      {"Zm9vY", false, ""},
      {"Zm=9v", false, ""},
      {"Zm9v*", false, ""},
      {"Zm9v\xC3\xA9", false, ""},
      {QByteArray("Zm\0v", 4), false, ""},
      {"Zm-_", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    // ok starts as the opposite of the expected value, so each check proves that Decode wrote to
    // it.
    bool ok = !c.ok;
    EXPECT_EQ(base64::Decode(c.text, &ok), c.bytes);
    EXPECT_EQ(ok, c.ok);
  }
}

}  // namespace
