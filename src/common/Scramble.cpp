/*
 * Converts text to capital-letter pairs and back. Scramble takes the text's ANSI code page bytes,
 * combines each with the key byte at its position by exclusive-or, and writes the result as two
 * letters. Unscramble reverses this and decodes the bytes from the ANSI code page.
 */
#include "common/Scramble.h"

#include "common/AnsiPrefix.h"
#include "common/CodePage.h"

namespace scramble {

namespace {

constexpr char kKey[] = "Q4rT!x9w";
constexpr qsizetype kKeySize = sizeof(kKey) - 1;

unsigned char KeyByte(qsizetype index) { return static_cast<unsigned char>(kKey[index % kKeySize]); }

int NibbleOf(QChar letter) {
  const char16_t u = letter.unicode();
  return u >= u'A' && u <= u'Q' ? u - u'A' : 0;
}

}  // namespace

QString Scramble(QStringView text) {
  const QByteArray bytes = AnsiPrefix(text, kMaxTextBytes);
  QString letters(bytes.size() * 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]) ^ KeyByte(i);
    // Example: a combined byte 0x3C becomes "D" (3), then "M" (12).
    letters[2 * i] = QChar(u'A' + (b >> 4));
    letters[2 * i + 1] = QChar(u'A' + (b & 15));
  }
  return letters;
}

QString Unscramble(QStringView letters) {
  QByteArray bytes;
  bytes.reserve(letters.size() / 2);
  for (qsizetype j = 0; 2 * j + 1 < letters.size(); ++j) {
    const int pair = NibbleOf(letters[2 * j]) * 16 + NibbleOf(letters[2 * j + 1]);
    // A "Q" counts as 16, so a pair can reach 0x110; only its low eight bits are kept.
    const char b = static_cast<char>((pair & 0xFF) ^ KeyByte(j));
    if (b == 0) break;
    bytes.append(b);
  }
  return codepage::FromAnsi(bytes);
}

}  // namespace scramble
