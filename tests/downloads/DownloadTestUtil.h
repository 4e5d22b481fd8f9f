/*
 * Helpers for the download tests: reproducible pseudo-random content and hex SHA-256 digests of
 * byte arrays and files, so a downloaded file can be compared with what was served.
 */
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>

#include "QtPrinters.h"

inline QByteArray RandomBytes(qsizetype size, quint32 seed = 7) {
  QByteArray bytes(size, Qt::Uninitialized);
  QRandomGenerator generator(seed);
  /* Whole 32-bit words come from the seeded generator; the last size % 4 bytes get their index, so
     3,145,851 bytes leave a 3-byte tail. */
  generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
  for (qsizetype i = size / 4 * 4; i < size; ++i) bytes[i] = static_cast<char>(i);
  return bytes;
}

inline QByteArray Sha256(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

inline QByteArray FileSha256(const QString& path) {
  QFile file(path);
  /* An unopenable file gives an empty digest, which never equals a real one. */
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(&file);
  return hash.result().toHex();
}
