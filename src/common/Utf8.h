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

}  // namespace utf8
