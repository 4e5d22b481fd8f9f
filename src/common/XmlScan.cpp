/*
 * Holds the scanning helpers that are not inline: finding a multi-unit sequence, finding the end
 * of a doctype with its internal subset, case-blind prefix tests, and an attribute walker. Each
 * returns n, or the cursor's end, when the text runs out.
 */
#include "common/XmlScan.h"

namespace xml_scan {

int FindSequence(const char16_t* p, int i, int n, QStringView sequence) {
  const int length = static_cast<int>(sequence.size());
  const char16_t first = sequence[0].unicode();
  for (;; ++i) {
    i = Find(p, i, n, first);
    // Also true when Find returned n. For "-->" in 10 units, a "-" at offset 8 leaves no room and
    // gives n.
    if (i > n - length) return n;
    int k = 1;
    while (k < length && p[i + k] == sequence[k].unicode()) ++k;
    if (k == length) return i;
  }
}

namespace {

// The ']' that closes an internal subset, from just after its '['.
int SubsetEnd(const char16_t* p, int i, int n) {
  for (; i < n; ++i) {
    const char16_t c = p[i];
    if (c == u']') return i;
    if (IsQuote(c)) {
      i = Find(p, i + 1, n, c);
    } else if (c == u'<' && StartsWithNoCase(p, i, n, u"<!--")) {
      i = FindSequence(p, i + 4, n, u"-->");
      // With this, the loop's ++i lands just after "-->".
      if (i < n) i += 2;
    }
  }
  return n;
}

}  // namespace

int DoctypeEnd(const char16_t* p, int i, int n) {
  for (; i < n; ++i) {
    const char16_t c = p[i];
    if (c == u'>') return i;
    if (IsQuote(c)) {
      i = Find(p, i + 1, n, c);
    } else if (c == u'[') {
      // The loop's ++i then steps past the "]".
      i = SubsetEnd(p, i + 1, n);
    }
  }
  return n;
}

bool StartsWithNoCase(const char16_t* p, int i, int n, QStringView word) {
  if (n - i < word.size()) return false;
  for (qsizetype k = 0; k < word.size(); ++k) {
    char16_t c = p[i + k];
    if (c >= u'A' && c <= u'Z') c += u'a' - u'A';
    if (c != word[k].unicode()) return false;
  }
  return true;
}

bool AttributeCursor::Next(Attribute* attribute) {
  while (i_ < to_) {
    const char16_t c = p_[i_];
    if (IsQuote(c)) {
      // A quote with no partner runs to the end of the tag.
      i_ = qMin(Find(p_, i_ + 1, to_, c) + 1, to_);
      continue;
    }
    // Spaces, "=", "/" and other punctuation outside quotes are stepped over one unit at a time.
    if (EndsName(c)) {
      ++i_;
      continue;
    }
    attribute->name_start = i_;
    attribute->name_end = ScanName(p_, i_, to_);
    int j = SkipSpace(p_, attribute->name_end, to_);
    attribute->has_value = j < to_ && p_[j] == u'=';
    if (!attribute->has_value) {
      attribute->value_start = attribute->value_end = attribute->name_end;
      attribute->token_start = attribute->token_end = attribute->name_end;
      i_ = attribute->name_end;
      return true;
    }
    j = SkipSpace(p_, j + 1, to_);
    attribute->token_start = j;
    if (j < to_ && IsQuote(p_[j])) {
      attribute->value_start = j + 1;
      attribute->value_end = Find(p_, j + 1, to_, p_[j]);
      attribute->token_end = qMin(attribute->value_end + 1, to_);
    } else {
      int k = j;
      while (k < to_ && !IsSpace(p_[k]) && !IsQuote(p_[k])) ++k;
      attribute->value_start = j;
      attribute->value_end = attribute->token_end = k;
    }
    i_ = attribute->token_end;
    return true;
  }
  return false;
}

}  // namespace xml_scan
