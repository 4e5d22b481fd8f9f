/*
 * Cuts text to a byte budget by binary search over how many UTF-16 units to convert, so only whole
 * characters are ever converted.
 */
#include "common/AnsiPrefix.h"

#include "common/CodePage.h"

namespace {

bool SplitsSurrogatePair(QStringView text, qsizetype at) {
  return at > 0 && at < text.size() && text[at - 1].isHighSurrogate() && text[at].isLowSurrogate();
}

}  // namespace

QByteArray AnsiPrefix(QStringView text, qsizetype max_bytes) {
  if (max_bytes <= 0) return {};
  // Every UTF-16 unit costs at least one byte, so a longer beginning never fits.
  qsizetype too_long = qMin(text.size(), max_bytes + 1);
  QByteArray bytes = codepage::ToAnsi(text.first(too_long));
  if (bytes.size() <= max_bytes) return bytes;
  qsizetype fits = 0;
  // Keeps a prefix of `fits` units fitting and one of `too_long` units not: with max_bytes 4 and
  // five two-byte characters, middles 2 then 3 leave fits at 2.
  while (too_long - fits > 1) {
    const qsizetype middle = fits + (too_long - fits) / 2;
    if (codepage::ToAnsi(text.first(middle)).size() <= max_bytes) {
      fits = middle;
    } else {
      too_long = middle;
    }
  }
  // Steps back so a high surrogate is never kept without its low half.
  if (SplitsSurrogatePair(text, fits)) --fits;
  return codepage::ToAnsi(text.first(fits));
}
