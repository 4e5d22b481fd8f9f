#include "common/Utf8.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace utf8 {

namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;

// Number of continuation bytes a lead byte announces; -1 for a byte that
// cannot lead.
int TrailCount(unsigned char lead) {
  if (lead < 0x80) return 0;
  if ((lead & 0xE0) == 0xC0) return 1;
  if ((lead & 0xF0) == 0xE0) return 2;
  if ((lead & 0xF8) == 0xF0) return 3;
  return -1;
}

// Decodes the sequence at src[*i]; writes one or two units and advances *i.
char16_t* DecodeOne(const unsigned char* src, qsizetype size, qsizetype* i, char16_t* dst) {
  const unsigned char lead = src[*i];
  if (lead < 0x80) {
    *dst++ = lead;
    ++*i;
    return dst;
  }
  // Chinese text is mostly three-byte sequences.
  if ((lead & 0xF0) == 0xE0 && *i + 2 < size && (src[*i + 1] & 0xC0) == 0x80 && (src[*i + 2] & 0xC0) == 0x80) {
    *dst++ = static_cast<char16_t>(((lead & 0x0F) << 12) | ((src[*i + 1] & 0x3F) << 6) | (src[*i + 2] & 0x3F));
    *i += 3;
    return dst;
  }
  const int trail = TrailCount(lead);
  bool valid = trail > 0 && *i + trail < size;
  char32_t code = valid ? (lead & (0x3F >> trail)) : 0;
  for (int k = 1; valid && k <= trail; ++k) {
    const unsigned char c = src[*i + k];
    valid = (c & 0xC0) == 0x80;
    code = (code << 6) | (c & 0x3F);
  }
  if (!valid || code > kMaxCodePoint) {
    *dst++ = u'?';
    ++*i;
    return dst;
  }
  *i += trail + 1;
  if (code > 0xFFFF) {
    code -= 0x10000;
    *dst++ = static_cast<char16_t>(0xD800 + (code >> 10));
    *dst++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
  } else {
    *dst++ = static_cast<char16_t>(code);
  }
  return dst;
}

// Bytes the unit at text[*i] encodes to (a surrogate pair counts 4 for both
// units); advances *i past it.
int EncodedSize(const char16_t* text, qsizetype size, qsizetype* i) {
  const char16_t unit = text[(*i)++];
  if (unit < 0x80) return 1;
  if (unit < 0x800) return 2;
  if (unit >= 0xD800 && unit <= 0xDBFF && *i < size && text[*i] >= 0xDC00 && text[*i] <= 0xDFFF) {
    ++*i;
    return 4;
  }
  return 3;
}

qsizetype EncodedSize(const char16_t* text, qsizetype size) {
  qsizetype bytes = 0;
  qsizetype i = 0;
  while (i < size) {
#if defined(__SSE2__)
    const __m128i ascii_limit = _mm_set1_epi16(0x7F);
    while (i + 8 <= size) {
      const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
      // Unsigned "above 0x7F" through a saturating subtract.
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(units, ascii_limit), _mm_setzero_si128())) != 0xFFFF)
        break;
      bytes += 8;
      i += 8;
    }
    if (i >= size) break;
#endif
    bytes += EncodedSize(text, size, &i);
  }
  return bytes;
}

char* EncodeOne(const char16_t* text, qsizetype size, qsizetype* i, char* out) {
  char32_t code = text[(*i)++];
  if (code >= 0xD800 && code <= 0xDBFF && *i < size && text[*i] >= 0xDC00 && text[*i] <= 0xDFFF) {
    code = 0x10000 + ((code - 0xD800) << 10) + (text[(*i)++] - 0xDC00);
  }
  if (code < 0x80) {
    *out++ = static_cast<char>(code);
  } else if (code < 0x800) {
    *out++ = static_cast<char>(0xC0 | (code >> 6));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (code >> 12));
    *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (code >> 18));
    *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

}  // namespace

bool LooksLikeUtf8(QByteArrayView bytes, int* multibyte_chars) {
  int count = 0;
  const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype size = bytes.size();
  bool valid = true;
  for (qsizetype i = 0; i < size;) {
#if defined(__SSE2__)
    // Plain ASCII without a zero byte passes sixteen bytes at a time.
    if (i + 16 <= size) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      const int stops = _mm_movemask_epi8(chunk) | _mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_setzero_si128()));
      if (stops == 0) {
        i += 16;
        continue;
      }
      i += __builtin_ctz(static_cast<unsigned>(stops));
    }
#endif
    const unsigned char lead = src[i];
    if (lead == 0) break;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const int trail = TrailCount(lead);
    valid = trail > 0 && i + trail < size;
    // Continuation bytes must be 10xxxxxx: a test that let any high byte
    // pass would take most GBK text for UTF-8, which Decode then turns into "?".
    for (int k = 1; valid && k <= trail; ++k) valid = (src[i + k] & 0xC0) == 0x80;
    if (!valid) break;
    ++count;
    i += trail + 1;
  }
  if (multibyte_chars) *multibyte_chars = count;
  return valid;
}

QString Decode(QByteArrayView bytes) {
  StreamDecoder decoder(bytes.size());
  decoder.Feed(bytes);
  return decoder.Finish();
}

// Every byte decodes to at most one unit (a four-byte sequence to two), so
// the byte count bounds the text; 16 more units let the ASCII path store a
// whole chunk before it knows how much of it is ASCII.
StreamDecoder::StreamDecoder(qsizetype expected_bytes) : out_(expected_bytes + 16, Qt::Uninitialized) {}

void StreamDecoder::Reserve(qsizetype more_bytes) {
  if (out_.size() - used_ < more_bytes + 16) out_.resize(used_ + more_bytes + 16);
}

void StreamDecoder::Feed(QByteArrayView piece) {
  if (piece.isEmpty()) return;
  const auto* src = reinterpret_cast<const unsigned char*>(piece.data());
  qsizetype size = piece.size();
  Reserve(size + carry_size_);
  if (carry_size_ > 0) {
    // Complete the carried sequence with the first bytes of the piece.
    const int carried = carry_size_;
    const int taken = static_cast<int>(qMin<qsizetype>(size, sizeof(carry_) - carried));
    memcpy(carry_ + carried, src, taken);
    carry_size_ = 0;
    const qsizetype consumed = DecodeSpan(carry_, carried + taken, false);
    if (consumed < carried) {
      // The piece was too short to complete it.
      memmove(carry_, carry_ + consumed, carried + taken - consumed);
      carry_size_ = static_cast<int>(carried + taken - consumed);
      return;
    }
    src += consumed - carried;
    size -= consumed - carried;
  }
  const qsizetype consumed = DecodeSpan(src, size, false);
  carry_size_ = static_cast<int>(size - consumed);
  memcpy(carry_, src + consumed, carry_size_);
}

QString StreamDecoder::Finish() {
  DecodeSpan(carry_, carry_size_, true);
  carry_size_ = 0;
  out_.truncate(used_);
  return std::move(out_);
}

// Decodes src[0, size) into the text; unless `last`, stops before a
// sequence cut by the end (at most three bytes) and returns where.
qsizetype StreamDecoder::DecodeSpan(const unsigned char* src, qsizetype size, bool last) {
  char16_t* const begin = reinterpret_cast<char16_t*>(out_.data());
  char16_t* dst = begin + used_;
  qsizetype i = 0;
  while (i < size) {
#if defined(__SSE2__)
    // ASCII runs widen sixteen bytes at a time; a chunk with a non-ASCII
    // byte still stores all sixteen units but keeps only its ASCII prefix.
    while (i + 16 <= size) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(chunk, _mm_setzero_si128()));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi8(chunk, _mm_setzero_si128()));
      const int non_ascii = _mm_movemask_epi8(chunk);
      if (non_ascii == 0) {
        i += 16;
        dst += 16;
        continue;
      }
      const int ascii_prefix = __builtin_ctz(static_cast<unsigned>(non_ascii));
      i += ascii_prefix;
      dst += ascii_prefix;
      break;
    }
    if (i >= size) break;
#endif
    // A run of non-ASCII sequences, or the tail.
    do {
      const int trail = TrailCount(src[i]);
      if (!last && trail > 0 && i + trail >= size) {
        used_ = dst - begin;
        return i;
      }
      dst = DecodeOne(src, size, &i, dst);
    } while (i < size && (src[i] >= 0x80 || i + 16 > size));
  }
  used_ = dst - begin;
  return size;
}

QByteArray Encode(QStringView text) {
  const auto* src = reinterpret_cast<const char16_t*>(text.data());
  const qsizetype size = text.size();
  QByteArray out(EncodedSize(src, size), Qt::Uninitialized);
  char* dst = out.data();
  qsizetype i = 0;
  while (i < size) {
#if defined(__SSE2__)
    const __m128i ascii_limit = _mm_set1_epi16(0x7F);
    while (i + 8 <= size) {
      const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(units, ascii_limit), _mm_setzero_si128())) != 0xFFFF)
        break;
      _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(units, units));
      dst += 8;
      i += 8;
    }
    if (i >= size) break;
#endif
    dst = EncodeOne(src, size, &i, dst);
  }
  return out;
}

}  // namespace utf8
