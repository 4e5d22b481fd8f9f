#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Base64 with the standard alphabet and "=" padding (RFC 4648), the
// program's own implementation.
namespace base64 {

QByteArray Encode(QByteArrayView bytes);

// Blanks (space, tab, CR, LF) anywhere are skipped and padding may be left
// out. Input is refused (empty result, `ok` false) when it holds a character
// outside the alphabet, data after the padding, or a last group of a single
// character, which cannot carry a byte.
QByteArray Decode(QByteArrayView text, bool* ok = nullptr);

}  // namespace base64
