/*
 * Encodes each three bytes as four alphabet characters, and decodes by streaming six-bit values
 * through a small bit buffer, classifying each input byte with a 256-entry table built at compile
 * time.
 */
#include "common/Base64.h"

#include <array>
#include <cstdint>

namespace base64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int kBlank = -2;
constexpr int kPad = -3;
constexpr int kInvalid = -1;

constexpr std::array<int, 256> MakeValues() {
  std::array<int, 256> values{};
  // Every byte not set below stays kInvalid and makes Decode refuse the input.
  for (int& value : values) value = kInvalid;
  for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = i;
  for (unsigned char blank : {' ', '\t', '\r', '\n'}) values[blank] = kBlank;
  values['='] = kPad;
  return values;
}

constexpr std::array<int, 256> kValues = MakeValues();

QByteArray Refuse(bool* ok) {
  if (ok) *ok = false;
  return {};
}

}  // namespace

QByteArray Encode(QByteArrayView bytes) {
  QByteArray out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (qsizetype i = 0; i < bytes.size(); i += 3) {
    const qsizetype count = qMin<qsizetype>(3, bytes.size() - i);
    uint32_t group = 0;
    for (qsizetype k = 0; k < 3; ++k) {
      // Missing bytes of a short last group are zero; with one byte left, count is 1, so two
      // characters are written and then "==".
      group = group << 8 | (k < count ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    }
    for (qsizetype k = 0; k < 4; ++k) {
      out.append(k <= count ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=');
    }
  }
  return out;
}

QByteArray Decode(QByteArrayView text, bool* ok) {
  QByteArray out;
  out.reserve(text.size() / 4 * 3 + 2);
  uint32_t bits = 0;
  int bit_count = 0;
  int group_chars = 0;
  bool padded = false;
  for (const char c : text) {
    const int value = kValues[static_cast<unsigned char>(c)];
    if (value == kBlank) continue;
    // Any number of "=" is accepted; only a real character after one refuses the input.
    if (value == kPad) {
      padded = true;
      continue;
    }
    if (value == kInvalid || padded) return Refuse(ok);
    bits = bits << 6 | static_cast<uint32_t>(value);
    bit_count += 6;
    group_chars = (group_chars + 1) % 4;
    // A byte is emitted as soon as eight bits are buffered and the used bits are masked off, so
    // the buffer never holds more than 13 bits.
    if (bit_count >= 8) {
      bit_count -= 8;
      out.append(static_cast<char>(bits >> bit_count));
      bits &= (1u << bit_count) - 1;
    }
  }
  // A lone character in a group carries six bits, too few for a byte; two or three characters
  // yield one or two bytes.
  if (group_chars == 1) return Refuse(ok);
  if (ok) *ok = true;
  return out;
}

}  // namespace base64
