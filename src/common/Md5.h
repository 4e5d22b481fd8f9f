#pragma once

#include <QByteArray>
#include <QByteArrayView>

// MD5 message digest (RFC 1321), the program's own implementation.
namespace md5 {

// The 16-byte digest.
QByteArray Digest(QByteArrayView bytes);

// The digest as 32 lower-case hexadecimal digits.
QByteArray HexDigest(QByteArrayView bytes);

}  // namespace md5
