/*
 * Turns a RegistryTree into the text of the registry file and back. Writing walks the keys in tree
 * order and quotes names and texts, escaping only when needed. Reading splits the bytes into
 * lines. It first tries a byte-level fast path for plain value lines, and only decodes and fully
 * parses the rest. Lines it cannot use are counted as damage rather than stopping the read.
 */
#include "platform/RegistryFileFormat.h"

#include <QStringDecoder>
#include <algorithm>
#include <optional>

namespace platform {

namespace {

const QLatin1String kDwordPrefix("dword:");

// Only control characters, the quotation mark and the backslash are escaped; any other character,
// non-ASCII too, stays as it is and becomes UTF-8 at the end.
bool NeedsEscape(QChar c) { return c.unicode() < 0x20 || c == u'"' || c == u'\\'; }

void AppendQuoted(QString& out, const QString& text) {
  out += u'"';
  // Text with nothing to escape is appended in one piece.
  if (std::none_of(text.begin(), text.end(), NeedsEscape)) {
    out += text;
    out += u'"';
    return;
  }
  for (const QChar c : text) {
    switch (c.unicode()) {
      case u'\\': out += QLatin1String("\\\\"); break;
      case u'"': out += QLatin1String("\\\""); break;
      case u'\n': out += QLatin1String("\\n"); break;
      case u'\r': out += QLatin1String("\\r"); break;
      case u'\t': out += QLatin1String("\\t"); break;
      default:
        if (c.unicode() < 0x20) {
          // The character is below 0x20, so two hex digits suffice: U+0001 becomes "\x01".
          out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        } else {
          out += c;
        }
    }
  }
  out += u'"';
}

int HexValue(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
  return -1;
}

// Reads a quoted text starting at `pos`; leaves `pos` after the closing quote.
std::optional<QString> Unquoted(QStringView line, qsizetype& pos) {
  if (pos >= line.size() || line[pos] != u'"') return std::nullopt;
  // Most texts hold no escape: one piece.
  const qsizetype close = line.indexOf(u'"', pos + 1);
  if (close > 0 && !line.sliced(pos + 1, close - pos - 1).contains(u'\\')) {
    QString text = line.sliced(pos + 1, close - pos - 1).toString();
    pos = close + 1;
    return text;
  }
  QString text;
  for (++pos; pos < line.size(); ++pos) {
    const QChar c = line[pos];
    if (c == u'"') {
      ++pos;
      return text;
    }
    if (c != u'\\') {
      text += c;
      continue;
    }
    // A backslash at the end of the line is damage.
    if (++pos >= line.size()) return std::nullopt;
    switch (line[pos].unicode()) {
      case u'\\': text += u'\\'; break;
      case u'"': text += u'"'; break;
      case u'n': text += u'\n'; break;
      case u'r': text += u'\r'; break;
      case u't': text += u'\t'; break;
      case u'x': {
        // Both hex digits must exist: "\x1f" gives 1 × 16 + 15 = 31.
        const int high = pos + 2 < line.size() ? HexValue(line[pos + 1]) : -1;
        const int low = high >= 0 ? HexValue(line[pos + 2]) : -1;
        if (low < 0) return std::nullopt;
        text += QChar(high * 16 + low);
        // This lands on the second digit; the loop's step moves past it.
        pos += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  // The line ended before any closing quote.
  return std::nullopt;
}

std::optional<RegistryValue> ParseValueLine(QStringView line) {
  qsizetype pos = 0;
  std::optional<QString> name = Unquoted(line, pos);
  if (!name || pos >= line.size() || line[pos] != u'=') return std::nullopt;
  ++pos;
  RegistryValue value;
  value.name = *name;
  if (line.mid(pos).startsWith(kDwordPrefix)) {
    bool ok = false;
    value.type = RegistryValue::Type::kDword;
    // The hex number must fill the rest of the line and fit 32 bits, or ok stays false:
    // "dword:0000000a" gives 10.
    value.number = line.mid(pos + kDwordPrefix.size()).toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    return value;
  }
  std::optional<QString> text = Unquoted(line, pos);
  // Anything after the closing quote rejects the line.
  if (!text || pos != line.size()) return std::nullopt;
  value.text = *text;
  return value;
}

bool IsKeyLine(QStringView line) {
  // A length above 2 keeps "[]" from being an empty key.
  return line.size() > 2 && line.front() == u'[' && line.back() == u']';
}

// The common value line, "name"="text" with no escape in either, read
// straight from the bytes; anything else is left to ParseValueLine.
std::optional<RegistryValue> ParsePlainValueLine(QByteArrayView line, QStringDecoder& utf8) {
  // The name ends at the first quote. It must be followed by `="`, and the line must end with a
  // quote. For `"A"="b"`, name_end is 2 and the text is the 1 byte from 5.
  if (!line.startsWith('"')) return std::nullopt;
  const qsizetype name_end = line.indexOf('"', 1);
  if (name_end < 0 || line.size() < name_end + 4 || line[name_end + 1] != '=' ||
      line[name_end + 2] != '"' || !line.endsWith('"')) {
    return std::nullopt;
  }
  const QByteArrayView name = line.sliced(1, name_end - 1);
  const QByteArrayView text = line.sliced(name_end + 3, line.size() - name_end - 4);
  // A backslash means escapes, and a quote inside the text means the line has more parts: both go
  // to the full parser.
  if (name.contains('\\') || text.contains('\\') || text.contains('"')) return std::nullopt;
  RegistryValue value;
  value.name = utf8(name);
  // The one decoder serves every line; an invalid byte anywhere is remembered in its error state.
  value.text = utf8(text);
  return value;
}

}  // namespace

RegistryTree RegistryFileFormat::Parse(const QByteArray& bytes, bool* intact) {
  RegistryTree tree;
  bool skipped = false;
  RegistryTree::KeyHandle key = nullptr;
  // Bytes that are not UTF-8 are read as U+FFFD, which is damage too.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  for (qsizetype begin = 0; begin < bytes.size();) {
    qsizetype end = bytes.indexOf('\n', begin);
    // A last line without a newline runs to the end of the bytes.
    if (end < 0) end = bytes.size();
    QByteArrayView raw_line(bytes.constData() + begin, end - begin);
    begin = end + 1;
    if (raw_line.endsWith('\r')) raw_line.chop(1);
    // A value line that comes before any key has nowhere to go and counts as skipped.
    if (std::optional<RegistryValue> plain = ParsePlainValueLine(raw_line, utf8)) {
      if (key) {
        tree.SetValue(key, *plain);
      } else {
        skipped = true;
      }
      continue;
    }
    const QString line = utf8(raw_line);
    // Blank lines and comments are expected and are not damage.
    if (line.isEmpty() || line.startsWith(u';')) continue;
    if (IsKeyLine(line)) {
      // A refused path is damage, not a key; its values go nowhere.
      key = tree.AddKey(line.mid(1, line.size() - 2));
      // The null key also sends the following value lines to skipped, until the next good key
      // line.
      if (!key) skipped = true;
      continue;
    }
    const std::optional<RegistryValue> value = ParseValueLine(line);
    if (key && value) {
      tree.SetValue(key, *value);
    } else {
      skipped = true;
    }
  }
  if (intact) *intact = !skipped && !utf8.hasError();
  return tree;
}

QByteArray RegistryFileFormat::Format(const RegistryTree& tree) {
  QString text = QStringLiteral(
      "; Vello registry. Keys as [hive\\path], then \"name\"=\"text\" or "
      "\"name\"=dword:hex.\n");
  tree.ForEachKey([&](const QString& path, const QList<RegistryValue>& values, bool has_sub_keys) {
    // Such a key returns on reading through its sub-keys' paths.
    if (values.isEmpty() && has_sub_keys) return;
    text += QLatin1String("\n[");
    text += path;
    text += QLatin1String("]\n");
    for (const RegistryValue& value : values) {
      AppendQuoted(text, value.name);
      text += u'=';
      if (value.type == RegistryValue::Type::kDword) {
        text += kDwordPrefix;
        // Eight zero-padded hex digits: 1 is written as "00000001".
        text += QStringLiteral("%1").arg(value.number, 8, 16, QLatin1Char('0'));
      } else {
        AppendQuoted(text, value.text);
      }
      text += u'\n';
    }
  });
  return text.toUtf8();
}

}  // namespace platform
