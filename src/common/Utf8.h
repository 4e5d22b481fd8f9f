#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The program's own UTF-8 rules, independent of any platform converter:
// an invalid sequence decodes to "?" and characters above U+FFFF travel as
// surrogate pairs.
namespace utf8 {

// Scans up to the first zero byte. Returns false on a sequence that breaks the
// lead/continuation rules (a lead byte announcing one to three continuation
// bytes 10xxxxxx); `multibyte_chars` receives the count of multi-byte
// characters passed.
bool LooksLikeUtf8(QByteArrayView bytes, int* multibyte_chars = nullptr);

QString Decode(QByteArrayView bytes);
QByteArray Encode(QStringView text);

// Decodes UTF-8 that arrives in pieces (a file read block by block) to the
// same text Decode gives for the whole: a sequence cut by the end of a piece
// waits for the next piece. The text buffer is sized once from the byte
// count given, which no valid or invalid input can exceed in units.
class StreamDecoder {
 public:
  explicit StreamDecoder(qsizetype expected_bytes);
  void Feed(QByteArrayView piece);
  QString Finish();

 private:
  void Reserve(qsizetype more_bytes);
  qsizetype DecodeSpan(const unsigned char* src, qsizetype size, bool last);

  QString out_;
  qsizetype used_ = 0;
  unsigned char carry_[8] = {};
  int carry_size_ = 0;
};

}  // namespace utf8
