/*
 * Turns a Content-Disposition header or a download address into a file name, makes it one plain
 * base name, and finds a variant of it that is not yet used in the target folder. Header names go
 * through Parameters and then ExtendedValue or PercentDecode, address names through
 * NameFromAddress, and both end in DecodeUtf8ElseAnsi. SafeBaseName replaces reserved characters,
 * trims, shortens by UTF-8 bytes while keeping the extension, and marks device names. FreeFileName
 * then adds a number when the name clashes. TypeName and TypeText build the type column from the
 * name and the length.
 */
#include "downloads/DownloadFileName.h"

#include <QFileInfo>

#include "common/CodePage.h"
#include "common/DeviceFileNames.h"
#include "downloads/DownloadStatus.h"

namespace download_name {
namespace {

// Leaves room for "(n)" within 255 bytes.
constexpr qsizetype kMaxNameBytes = 240;
// A longer "extension" is part of the name, not a type.
constexpr qsizetype kMaxExtensionChars = 16;
// FreeFileName tries the numbers 1 to 99999; when all of them are taken, it returns the name as it
// was asked.
constexpr int kMaxNumberedNames = 100000;
// Used when nothing of the name is left after cleaning.
const QString kUnnamed = QStringLiteral("未命名文件");

// Gives the value of one hexadecimal digit in either case, or -1 so the caller can reject a
// malformed escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent escapes only: "+" stays (the extended parameter form).
QByteArray PercentUnescape(QByteArrayView text, bool plus_is_blank) {
  QByteArray bytes;
  bytes.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Both following characters must be hexadecimal digits, so "%zz" is copied as written.
    // Example: "a%41" gives "aA".
    if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      bytes += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      bytes += (plus_is_blank && c == '+') ? ' ' : c;
    }
  }
  return bytes;
}

// Covers the control characters (C0, DEL and C1) and the characters Windows forbids in file names.
bool IsReservedChar(char32_t c) {
  return c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) || c == u'\\' || c == u'/' || c == u':' ||
         c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|';
}

// Strips dots and whitespace from both ends, so a name made only of them becomes empty.
QString TrimDotsAndBlanks(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  const auto trimmable = [](QChar c) { return c == u'.' || c.isSpace(); };
  while (begin < end && trimmable(text[begin])) ++begin;
  while (end > begin && trimmable(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

// The longest start of `text` whose UTF-8 form fits `max_bytes`, never
// splitting a character.
QString FitUtf8(const QString& text, qsizetype max_bytes) {
  qsizetype bytes = 0;
  qsizetype i = 0;
  while (i < text.size()) {
    // A surrogate pair counts as one code point of 4 UTF-8 bytes and 2 UTF-16 units, so it is
    // never cut in half. Example: "中文" with max_bytes 5 keeps only "中", because each character
    // takes 3 bytes.
    const char32_t c = text[i].isHighSurrogate() && i + 1 < text.size() ? QChar::surrogateToUcs4(text[i], text[i + 1])
                                                                          : text[i].unicode();
    const qsizetype units = c > 0xffff ? 2 : 1;
    const qsizetype size = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    if (bytes + size > max_bytes) break;
    bytes += size;
    i += units;
  }
  return text.left(i);
}

QString ShortenKeepingExtension(const QString& name) {
  // Only names longer than 240 UTF-8 bytes are cut.
  if (name.toUtf8().size() <= kMaxNameBytes) return name;
  const qsizetype dot = name.lastIndexOf(u'.');
  // A dot at position 0, or an extension longer than 16 characters after the dot, stays part of
  // the stem. Example: a 300-byte stem with ".txt" keeps ".txt" and fits the stem into 236 bytes.
  const bool has_extension = dot > 0 && name.size() - dot <= kMaxExtensionChars + 1;
  const QString extension = has_extension ? name.mid(dot) : QString();
  const QString stem = has_extension ? name.left(dot) : name;
  // Trimming after the cut stops the stem from ending in a dot or blank that the cut exposed.
  return TrimDotsAndBlanks(FitUtf8(stem, kMaxNameBytes - extension.toUtf8().size())) + extension;
}

// Splits "filename*=a; filename=b" into its parameters, honouring quotes.
struct Parameter {
  QByteArray name;
  QByteArray value;
};

// Each piece before a ";" becomes a parameter with a trimmed, lower-cased name, and a piece
// without "=" (such as "attachment") gets an empty value. Quoted values lose their quotes and take
// the character after a backslash literally. Anything after the closing quote, up to the next ";",
// is skipped.
QList<Parameter> Parameters(QByteArrayView value) {
  QList<Parameter> parameters;
  qsizetype i = 0;
  while (i < value.size()) {
    const qsizetype name_start = i;
    while (i < value.size() && value[i] != '=' && value[i] != ';') ++i;
    Parameter parameter{value.sliced(name_start, i - name_start).trimmed().toByteArray().toLower(), {}};
    if (i < value.size() && value[i] == '=') {
      ++i;
      while (i < value.size() && value[i] == ' ') ++i;
      if (i < value.size() && value[i] == '"') {
        for (++i; i < value.size() && value[i] != '"'; ++i) {
          if (value[i] == '\\' && i + 1 < value.size()) ++i;
          parameter.value += value[i];
        }
        while (i < value.size() && value[i] != ';') ++i;
      } else {
        const qsizetype value_start = i;
        while (i < value.size() && value[i] != ';') ++i;
        parameter.value = value.sliced(value_start, i - value_start).trimmed().toByteArray();
      }
    }
    // Steps over the ";", or past the end, which ends the loop.
    ++i;  // the ";"
    parameters.append(parameter);
  }
  return parameters;
}

// charset'language'percent-encoded
QString ExtendedValue(const QByteArray& value) {
  // Without two apostrophes the value comes back empty, so a plain filename= can still be used.
  // The language part between the apostrophes is ignored. Example: "UTF-8''a%20b.txt" gives "a
  // b.txt".
  const qsizetype first = value.indexOf('\'');
  const qsizetype second = first < 0 ? -1 : value.indexOf('\'', first + 1);
  if (second < 0) return {};
  const QByteArray charset = value.left(first).toLower();
  const QByteArray bytes = PercentUnescape(QByteArrayView(value).sliced(second + 1), false);
  // Only an explicit ISO-8859-1 charset is honoured; every other charset, UTF-8 included, goes
  // through the UTF-8-else-ANSI choice.
  if (charset == "iso-8859-1") return QString::fromLatin1(bytes);
  return DecodeUtf8ElseAnsi(bytes);
}

}  // namespace

// Here "+" becomes a blank, unlike in the extended parameter form.
QByteArray PercentDecode(QByteArrayView text) { return PercentUnescape(text, true); }

QString DecodeUtf8ElseAnsi(QByteArrayView bytes) {
  return bytes.isValidUtf8() ? QString::fromUtf8(bytes) : codepage::FromAnsi(bytes);
}

QString NameFromAddress(const QString& address) {
  QString part = address.mid(address.lastIndexOf(u'/') + 1);
  const qsizetype query = part.indexOf(u'?');
  if (query >= 0) part.truncate(query);
  return DecodeUtf8ElseAnsi(PercentDecode(part.toUtf8()));
}

QString NameFromContentDisposition(QByteArrayView value) {
  QString plain;
  // The first filename* that decodes to a non-empty name returns at once; otherwise the first
  // filename= is kept. So filename* wins whatever the order of the parameters.
  for (const Parameter& parameter : Parameters(value)) {
    if (parameter.name == "filename*") {
      const QString extended = ExtendedValue(parameter.value);
      if (!extended.isEmpty()) return extended;
    } else if (parameter.name == "filename" && plain.isEmpty()) {
      plain = DecodeUtf8ElseAnsi(PercentDecode(parameter.value));
    }
  }
  return plain;
}

SafeName SafeBaseName(const QString& name) {
  QString base = name;
  // Both kinds of separator count, so "..\x/y.exe" keeps only "y.exe".
  base.replace(u'\\', u'/');
  base = base.mid(base.lastIndexOf(u'/') + 1);
  QString cleaned;
  cleaned.reserve(base.size());
  for (qsizetype i = 0; i < base.size(); ++i) {
    // A valid surrogate pair is copied whole; a lone surrogate becomes "_", just like a reserved
    // character.
    if (base[i].isHighSurrogate() && i + 1 < base.size() && base[i + 1].isLowSurrogate()) {
      cleaned += base[i];
      cleaned += base[++i];
    } else if (base[i].isSurrogate() || IsReservedChar(base[i].unicode())) {
      cleaned += u'_';
    } else {
      cleaned += base[i];
    }
  }
  cleaned = ShortenKeepingExtension(TrimDotsAndBlanks(cleaned));
  if (cleaned.isEmpty()) cleaned = kUnnamed;
  // The mark may push a name at the limit over it.
  if (IsDeviceFileName(cleaned)) cleaned = ShortenKeepingExtension(u'_' + cleaned);
  // changed is also true when only a directory part was dropped from the name.
  return {cleaned, cleaned != name};
}

QString FreeFileName(const QString& folder, const QString& name) {
  const auto taken = [&folder](const QString& candidate) {
    // isSymLink also counts a link whose target is missing, which exists() reports as absent, so
    // no candidate lands on a dangling link.
    const QFileInfo info(folder + u'/' + candidate);
    return info.exists() || info.isSymLink();
  };
  if (!taken(name)) return name;
  const qsizetype dot = name.lastIndexOf(u'.');
  // Without a dot the whole name is the base. Example: when "a.txt" is taken, the next tries are
  // "a(1).txt" and then "a(2).txt".
  const QString base = dot < 0 ? name : name.left(dot);
  const QString extension = dot < 0 ? QString() : name.mid(dot);
  for (int number = 1; number < kMaxNumberedNames; ++number) {
    const QString candidate = QStringLiteral("%1(%2)%3").arg(base).arg(number).arg(extension);
    if (!taken(candidate)) return candidate;
  }
  return name;
}

QString TypeName(const QString& name) {
  if (name.isEmpty()) return {};
  // These suffix checks are case-sensitive, so "X.RAR" gets "RAR文件" from the general rule below.
  if (name.endsWith(u".rar")) return QStringLiteral("WinRAR压缩文件");
  if (name.endsWith(u".exe")) return QStringLiteral("应用程序");
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot < 0) return QStringLiteral("未知文件");
  // Uses the text after the last dot: "a.tar.gz" gives "gz文件".
  return name.mid(dot + 1) + QStringLiteral("文件");
}

QString TypeText(const QString& name, qint64 length) {
  // A negative length means the length is unknown, and then there is no type field at all.
  if (length < 0) return {};
  return TypeName(name) + QStringLiteral("   ") + download_status::SizeText(length);
}

}  // namespace download_name
