#pragma once

#include <QStringView>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Character classes and tight scanning loops over UTF-16 text shared by the
// XML parser, the element readers and the declaration reader. Positions are
// offsets into p[0, n); a search that fails returns n.
namespace xml_scan {

inline constexpr char16_t kNameEnders[] = u" \t\n\r<>=\\/?!\"';";

struct NameEndTable {
  bool ends[128] = {};
  constexpr NameEndTable() {
    for (const char16_t* c = kNameEnders; *c; ++c) ends[*c] = true;
  }
};
inline constexpr NameEndTable kNameEnd;

inline bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
inline bool IsQuote(char16_t c) { return c == u'"' || c == u'\''; }
inline bool EndsName(char16_t c) { return c < 128 && kNameEnd.ends[c]; }
inline bool StartsName(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' || c > 127;
}

inline int SkipSpace(const char16_t* p, int i, int n) {
  while (i < n && IsSpace(p[i])) ++i;
  return i;
}

inline int ScanName(const char16_t* p, int i, int n) {
  while (i < n && !EndsName(p[i])) ++i;
  return i;
}

inline int Find(const char16_t* p, int i, int n, char16_t c) {
#if defined(__SSE2__)
  const __m128i needle = _mm_set1_epi16(static_cast<short>(c));
  for (; i + 8 <= n; i += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const int hits = _mm_movemask_epi8(_mm_cmpeq_epi16(units, needle));
    if (hits != 0) return i + (__builtin_ctz(static_cast<unsigned>(hits)) >> 1);
  }
#endif
  for (; i < n; ++i) {
    if (p[i] == c) return i;
  }
  return n;
}

// First of '>', '"' or '\''.
inline int FindTagStop(const char16_t* p, int i, int n) {
#if defined(__SSE2__)
  const __m128i gt = _mm_set1_epi16(u'>');
  const __m128i quot = _mm_set1_epi16(u'"');
  const __m128i apos = _mm_set1_epi16(u'\'');
  for (; i + 8 <= n; i += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i quotes = _mm_or_si128(_mm_cmpeq_epi16(units, quot), _mm_cmpeq_epi16(units, apos));
    const __m128i hits = _mm_or_si128(_mm_cmpeq_epi16(units, gt), quotes);
    const int mask = _mm_movemask_epi8(hits);
    if (mask != 0) return i + (__builtin_ctz(static_cast<unsigned>(mask)) >> 1);
  }
#endif
  for (; i < n; ++i) {
    if (p[i] == u'>' || IsQuote(p[i])) return i;
  }
  return n;
}

// Start of the first occurrence of `sequence` (two or three units).
int FindSequence(const char16_t* p, int i, int n, QStringView sequence);

// The '>' that ends a tag whose name ends at i; quoted values may hold '>'.
inline int TagEnd(const char16_t* p, int i, int n) {
  for (;;) {
    i = FindTagStop(p, i, n);
    if (i >= n || p[i] == u'>') return i;
    i = Find(p, i + 1, n, p[i]);
    if (i >= n) return n;
    ++i;
  }
}

// The '>' that ends a document type declaration, from after "<!DOCTYPE";
// skips quoted literals and an internal subset in brackets.
int DoctypeEnd(const char16_t* p, int i, int n);

// True when the text at p[i] starts with `word`.
inline bool StartsWith(const char16_t* p, int i, int n, QStringView word) {
  return n - i >= word.size() && QStringView(p + i, word.size()) == word;
}

// The same comparing ASCII letters without case; `word` is lower case.
bool StartsWithNoCase(const char16_t* p, int i, int n, QStringView word);

// A name given by a caller matches a name in the document when the two agree
// over the document name's whole length and the caller's name ends there or
// goes on with one of " =/[]".
inline bool NameMatches(QStringView name, const char16_t* p, int at, int n) {
  const char16_t* wanted = reinterpret_cast<const char16_t*>(name.utf16());
  const qsizetype wanted_size = name.size();
  for (qsizetype k = 0;; ++k) {
    if (at + k >= n || EndsName(p[at + k])) {
      if (k == wanted_size) return true;
      const char16_t next = wanted[k];
      return next == u' ' || next == u'=' || next == u'/' || next == u'[' || next == u']';
    }
    if (k == wanted_size || wanted[k] != p[at + k]) return false;
  }
}

struct Attribute {
  int name_start;
  int name_end;
  int value_start;  // value without its quotes
  int value_end;
  int token_start;  // value with its quotes; name_end when there is no "="
  int token_end;
  bool has_value;
};

// Walks the attributes of a tag between its name and its closing "/>" or ">".
// Quoted text that belongs to no attribute and stray punctuation are skipped,
// so a quoted section is only ever read or replaced whole.
class AttributeCursor {
 public:
  AttributeCursor(const char16_t* p, int from, int to) : p_(p), i_(from), to_(to) {}
  bool Next(Attribute* attribute);

 private:
  const char16_t* p_;
  int i_;
  int to_;
};

}  // namespace xml_scan
