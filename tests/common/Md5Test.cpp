/*
 * Checks the md5 helpers in two ways: against fixed digests of known short strings, and against
 * Qt's own MD5 over random bytes. SCOPED_TRACE makes each failure name the input or size that
 * caused it.
 */
#include "common/Md5.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(Md5Test, Rfc1321TestSuite) {
  const std::vector<std::pair<QByteArray, QByteArray>> cases = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [input, hex] : cases) {
    SCOPED_TRACE(input.toStdString());
    EXPECT_EQ(md5::HexDigest(input), hex);
    // Digest must give the raw bytes of the same value, so the expected hex is turned into bytes
    // before comparing.
    EXPECT_EQ(md5::Digest(input), QByteArray::fromHex(hex));
  }
}

TEST(Md5Test, AgreesWithQtOnRandomInputs) {
  // A fixed seed gives the same sizes and bytes on every run, so any failure can be reproduced.
  QRandomGenerator random(1321);
  // Every length around the padding boundaries of one and two blocks, then longer ones.
  std::vector<qsizetype> sizes;
  for (qsizetype size = 0; size <= 130; ++size) sizes.push_back(size);
  for (int i = 0; i < 20; ++i) sizes.push_back(random.bounded(100000));
  for (const qsizetype size : sizes) {
    SCOPED_TRACE(size);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes) b = static_cast<char>(random.bounded(256));
    EXPECT_EQ(md5::Digest(bytes), QCryptographicHash::hash(bytes, QCryptographicHash::Md5));
  }
}

}  // namespace
