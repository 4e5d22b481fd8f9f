/*
 * Splits one INI line into its kind, name and value as views into the caller's text. Only the six
 * ASCII blanks are trimmed, and names compare with Qt's case-insensitive comparison.
 */
#include "common/IniLine.h"

namespace {

bool IsIniBlank(QChar c) {
  const char16_t u = c.unicode();
  return u == u' ' || u == u'\t' || u == u'\r' || u == u'\n' || u == u'\v' || u == u'\f';
}

}  // namespace

QStringView TrimIniBlanks(QStringView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsIniBlank(text[begin])) ++begin;
  while (end > begin && IsIniBlank(text[end - 1])) --end;
  return text.sliced(begin, end - begin);
}

bool SameIniName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

IniLine IniLine::Parse(QStringView line) {
  IniLine parsed;
  const QStringView text = TrimIniBlanks(line);
  if (text.isEmpty()) return parsed;
  // The comment check comes first, so ";[x]" is a comment, not a header.
  if (text.front() == u';') {
    parsed.kind = Kind::kComment;
    return parsed;
  }
  // The last "]" closes the name so that addresses such as "http://[::1]/"
  // can name a section.
  if (text.front() == u'[') {
    const qsizetype close = text.lastIndexOf(u']');
    // close > 0 because the front is "[". A lone "[" or "[abc" without "]" falls through and
    // parses as an entry named "[abc".
    if (close > 0) {
      parsed.kind = Kind::kSection;
      parsed.name = TrimIniBlanks(text.sliced(1, close - 1));
      return parsed;
    }
  }
  parsed.kind = Kind::kEntry;
  // Only the first "=" splits: "a=b=c" gives name "a" and value "b=c".
  const qsizetype equals = text.indexOf(u'=');
  if (equals < 0) {
    parsed.name = text;
    return parsed;
  }
  parsed.name = TrimIniBlanks(text.first(equals));
  parsed.value = TrimIniBlanks(text.sliced(equals + 1));
  parsed.has_value = true;
  return parsed;
}
