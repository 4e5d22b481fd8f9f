#include "common/Utf8.h"

namespace utf8 {

namespace {

// Number of continuation bytes a lead byte announces; -1 for a byte that
// cannot lead.
int TrailCount(unsigned char lead) {
  if (lead < 0x80) return 0;
  if ((lead & 0xE0) == 0xC0) return 1;
  if ((lead & 0xF0) == 0xE0) return 2;
  if ((lead & 0xF8) == 0xF0) return 3;
  return -1;
}

}  // namespace

bool LooksLikeUtf8(QByteArrayView bytes, int* multibyte_chars) {
  int count = 0;
  const qsizetype size = bytes.size();
  for (qsizetype i = 0; i < size;) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead == 0) break;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const int trail = TrailCount(lead);
    if (trail <= 0 || i + trail >= size) {
      if (multibyte_chars) *multibyte_chars = count;
      return false;
    }
    for (int k = 1; k <= trail; ++k) {
      if (static_cast<unsigned char>(bytes[i + k]) < 0x80) {
        if (multibyte_chars) *multibyte_chars = count;
        return false;
      }
    }
    ++count;
    i += trail + 1;
  }
  if (multibyte_chars) *multibyte_chars = count;
  return true;
}

QString Decode(QByteArrayView bytes) {
  const qsizetype size = bytes.size();
  QString out(size, Qt::Uninitialized);
  char16_t* dst = reinterpret_cast<char16_t*>(out.data());
  const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
  qsizetype i = 0;
  qsizetype n = 0;
  while (i < size) {
    const unsigned char lead = src[i];
    if (lead < 0x80) {
      dst[n++] = lead;
      ++i;
      continue;
    }
    const int trail = TrailCount(lead);
    bool valid = trail > 0 && i + trail < size;
    char32_t code = valid ? (lead & (0x3F >> trail)) : 0;
    for (int k = 1; valid && k <= trail; ++k) {
      const unsigned char c = src[i + k];
      if ((c & 0xC0) != 0x80) valid = false;
      code = (code << 6) | (c & 0x3F);
    }
    if (!valid) {
      dst[n++] = u'?';
      ++i;
      continue;
    }
    i += trail + 1;
    if (code > 0xFFFF) {
      code -= 0x10000;
      dst[n++] = static_cast<char16_t>(0xD800 + (code >> 10));
      dst[n++] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      dst[n++] = static_cast<char16_t>(code);
    }
  }
  out.truncate(n);
  return out;
}

QByteArray Encode(QStringView text) {
  QByteArray out;
  out.reserve(text.size() * 3);
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    char32_t code = text[i].unicode();
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < size) {
      const char16_t low = text[i + 1].unicode();
      if (low >= 0xDC00 && low <= 0xDFFF) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (code < 0x80) {
      out.append(static_cast<char>(code));
    } else if (code < 0x800) {
      out.append(static_cast<char>(0xC0 | (code >> 6)));
      out.append(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.append(static_cast<char>(0xE0 | (code >> 12)));
      out.append(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.append(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.append(static_cast<char>(0xF0 | (code >> 18)));
      out.append(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.append(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.append(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return out;
}

}  // namespace utf8
