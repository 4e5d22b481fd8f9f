/*
 * Converts between plain text and markup. Escape writes entity references for markup characters.
 * Unescape and UnescapeInto decode the numeric and named references that DecodeReference
 * recognises and leave any other "&" as it is. DeclaredEncoding reads the encoding attribute of a
 * leading XML declaration; for other text, MetaCharset walks an HTML head tag by tag to a
 * Content-Type meta, and CharsetOf takes its charset.
 */
#include "common/XmlText.h"

#include <cstring>
#include <limits>

#include "common/XmlEntities.h"
#include "common/XmlScan.h"

namespace xml_text {

namespace {

using namespace xml_scan;

// The longest name between "&" and ";" that is tried, so the ";" must come within 11 units of the
// "&".
constexpr int kMaxReferenceName = 9;

int ParseNumber(const char16_t* p, int from, int to, int base) {
  if (from >= to) return 0;
  uint32_t value = 0;
  for (int i = from; i < to; ++i) {
    const char16_t c = p[i];
    int digit;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (base == 16 && c >= u'a' && c <= u'f') {
      digit = c - u'a' + 10;
    } else if (base == 16 && c >= u'A' && c <= u'F') {
      digit = c - u'A' + 10;
    } else {
      return 0;
    }
    value = value * base + digit;  // at most 8 digits: no overflow
  }
  // Zero, as in "&#0;", counts as no reference, like any value past the Unicode range.
  return value > 0x10FFFF ? 0 : static_cast<int>(value);
}

// The character of the reference at p[i] == '&' and the offset after its
// ';', or 0 when it is not a reference that decodes.
char32_t DecodeReference(const char16_t* p, int i, int n, int* end) {
  const int limit = qMin(n, i + kMaxReferenceName + 2);
  int k = i + 1;
  while (k < limit && p[k] != u';' && p[k] < 128) ++k;
  if (k >= limit || p[k] != u';') return 0;
  *end = k + 1;
  const int name = i + 1;
  if (k > name && p[name] == u'#') {
    const bool hex = k > name + 1 && (p[name + 1] == u'x' || p[name + 1] == u'X');
    // "&#x41;" reads the hex digits "41" and gives 65.
    return ParseNumber(p, name + (hex ? 2 : 1), k, hex ? 16 : 10);
  }
  return xml_entities::Lookup(QStringView(p + name, k - name));
}

QStringView EntityFor(char16_t c, bool escape_quotes) {
  switch (c) {
    case u'<': return u"&lt;";
    case u'&': return u"&amp;";
    case u'>': return u"&gt;";
    case u'\'': return escape_quotes ? u"&apos;" : QStringView();
    case u'"': return escape_quotes ? u"&quot;" : QStringView();
    default: return {};
  }
}

// The value of charset=... inside a Content-Type text, or empty.
QString CharsetOf(QStringView content) {
  const char16_t* p = reinterpret_cast<const char16_t*>(content.utf16());
  const int n = static_cast<int>(content.size());
  for (int i = 0; i < n; ++i) {
    if (!StartsWithNoCase(p, i, n, u"charset")) continue;
    int k = SkipSpace(p, i + 7, n);
    if (k >= n || p[k] != u'=') continue;
    k = SkipSpace(p, k + 1, n);
    int end = k;
    while (end < n && !IsSpace(p[end]) && p[end] != u';' && !IsQuote(p[end])) ++end;
    // From "text/html; charset=utf-8" this gives "utf-8".
    return QStringView(p + k, end - k).toString();
  }
  return {};
}

bool NameIsNoCase(const char16_t* p, int from, int to, QStringView lower_name) {
  return to - from == lower_name.size() && StartsWithNoCase(p, from, to, lower_name);
}

// The charset of an HTML head's <meta http-equiv="Content-Type" content=...>.
QString MetaCharset(const char16_t* p, int i, int n) {
  enum class Stage { kBeforeHtml, kBeforeHead, kInHead } stage = Stage::kBeforeHtml;
  for (;;) {
    i = Find(p, i, n, u'<');
    // Also true when no "<" is left, since Find returns n.
    if (i + 1 >= n) return {};
    const char16_t c = p[i + 1];
    int end;
    if (c == u'!' && StartsWithNoCase(p, i, n, u"<!--")) {
      // end lands on the ">" of "-->", or past n when there is none.
      end = FindSequence(p, i + 4, n, u"-->") + 2;
    } else if (c == u'?') {
      end = FindSequence(p, i + 2, n, u"?>") + 1;
    } else if (c == u'!') {
      end = DoctypeEnd(p, i + 2, n);
    } else if (c == u'/') {
      // The search ends at the head's end tag.
      if (NameIsNoCase(p, i + 2, ScanName(p, i + 2, n), u"head")) return {};
      end = Find(p, i, n, u'>');
    } else {
      const int name_end = ScanName(p, i + 1, n);
      end = TagEnd(p, name_end, n);
      if (stage == Stage::kBeforeHtml) {
        // The first element must be html and the next one head. Anything else means no charset is
        // found.
        if (!NameIsNoCase(p, i + 1, name_end, u"html")) return {};
        stage = Stage::kBeforeHead;
      } else if (stage == Stage::kBeforeHead) {
        if (!NameIsNoCase(p, i + 1, name_end, u"head")) return {};
        stage = Stage::kInHead;
      } else if (NameIsNoCase(p, i + 1, name_end, u"meta")) {
        bool content_type = false;
        QStringView content;
        AttributeCursor cursor(p, name_end, qMin(end, n));
        Attribute attribute;
        while (cursor.Next(&attribute)) {
          const QStringView value(p + attribute.value_start, attribute.value_end - attribute.value_start);
          if (NameIsNoCase(p, attribute.name_start, attribute.name_end, u"http-equiv")) {
            // Compared case-insensitively. The first meta with this http-equiv decides, even if
            // its content names no charset.
            content_type = value.compare(u"Content-Type", Qt::CaseInsensitive) == 0;
          } else if (NameIsNoCase(p, attribute.name_start, attribute.name_end, u"content")) {
            content = value;
          }
        }
        if (content_type) return CharsetOf(content);
      }
    }
    if (end >= n) return {};
    i = end + 1;
  }
}

}  // namespace

// out needs room for n units. Every reference spans at least three units and yields at most two,
// so the output never outgrows the input. Returns the position after the last unit written.
char16_t* UnescapeInto(const char16_t* p, int n, char16_t* out) {
  int i = 0;
  for (;;) {
    const int amp = Find(p, i, n, u'&');
    memcpy(out, p + i, sizeof(char16_t) * (amp - i));
    out += amp - i;
    if (amp >= n) return out;
    int end = amp + 1;
    const char32_t code = DecodeReference(p, amp, n, &end);
    if (code == 0) {
      *out++ = u'&';
      i = amp + 1;
    } else if (QChar::requiresSurrogates(code)) {
      *out++ = QChar::highSurrogate(code);
      *out++ = QChar::lowSurrogate(code);
      i = end;
    } else {
      *out++ = static_cast<char16_t>(code);
      i = end;
    }
  }
}

QString Escape(QStringView text, bool escape_quotes) {
  const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
  const qsizetype n = text.size();
  qsizetype first = 0;
  while (first < n && EntityFor(p[first], escape_quotes).isEmpty()) ++first;
  if (first == n) return text.toString();
  // Starts at length + length/10 + 7 units, four times larger whenever
  // fewer than six remain.
  QString out(n + n / 10 + 7, Qt::Uninitialized);
  qsizetype used = 0;
  for (qsizetype i = 0; i < n; ++i) {
    // Six units is the longest entity, "&apos;" or "&quot;", so each step has room.
    if (out.size() - used < 6) out.resize(out.size() * 4);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data()) + used;
    const QStringView entity = EntityFor(p[i], escape_quotes);
    if (entity.isEmpty()) {
      *dst = p[i];
      ++used;
    } else {
      memcpy(dst, entity.data(), entity.size() * sizeof(char16_t));
      used += entity.size();
    }
  }
  out.truncate(used);
  return out;
}

QString Unescape(QStringView text) {
  const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
  const int n = static_cast<int>(text.size());
  if (Find(p, 0, n, u'&') >= n) return text.toString();
  // The output is never longer than the input, as UnescapeInto's rule shows.
  QString out(n, Qt::Uninitialized);
  out.truncate(UnescapeInto(p, n, reinterpret_cast<char16_t*>(out.data())) - reinterpret_cast<char16_t*>(out.data()));
  return out;
}

QString DeclaredEncoding(QStringView text) {
  const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
  const int n = static_cast<int>(qMin<qsizetype>(text.size(), std::numeric_limits<int>::max()));
  int i = 0;
  // A leading byte-order mark and white space are skipped.
  if (n > 0 && p[0] == u'\uFEFF') ++i;
  i = SkipSpace(p, i, n);
  // The unit after "<?xml" must be a space or "?", so "<?xml-stylesheet" is not taken as a
  // declaration.
  if (StartsWithNoCase(p, i, n, u"<?xml") && i + 5 < n && (IsSpace(p[i + 5]) || p[i + 5] == u'?')) {
    AttributeCursor cursor(p, i + 5, FindSequence(p, i + 5, n, u"?>"));
    xml_scan::Attribute attribute;
    while (cursor.Next(&attribute)) {
      if (NameIsNoCase(p, attribute.name_start, attribute.name_end, u"encoding"))
        return QStringView(p + attribute.value_start, attribute.value_end - attribute.value_start).toString();
    }
    // A declaration without an encoding gives an empty result. The HTML search runs only for text
    // that has no declaration.
    return {};
  }
  return MetaCharset(p, i, n);
}

}  // namespace xml_text
