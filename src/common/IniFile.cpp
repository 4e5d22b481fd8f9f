#include "common/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QStringDecoder>

#include <optional>
#include <utility>
#include <vector>

#include "common/AtomicFile.h"
#include "common/CodePage.h"
#include "common/IniLine.h"

namespace {

using Kind = IniLine::Kind;
using Lines = QList<QStringView>;

// Invalid sequences become U+FFFD, which survives being written back as UTF-8.
QString DecodeWith(QStringDecoder::Encoding encoding, QByteArrayView bytes, bool* valid = nullptr) {
  QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
  QString text = decoder(bytes);
  if (valid) *valid = !decoder.hasError();
  return text;
}

// UTF-16 decoding lets unpaired surrogates through; UTF-8 could not store them.
QString WithoutLoneSurrogates(QString text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!text[i].isSurrogate()) continue;
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
    } else {
      text[i] = QChar::ReplacementCharacter;
    }
  }
  return text;
}

QString DecodeIniBytes(QByteArrayView bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return DecodeWith(QStringDecoder::Utf8, bytes.sliced(3));
  if (bytes.startsWith("\xFF\xFE"))
    return WithoutLoneSurrogates(DecodeWith(QStringDecoder::Utf16LE, bytes.sliced(2)));
  if (bytes.startsWith("\xFE\xFF"))
    return WithoutLoneSurrogates(DecodeWith(QStringDecoder::Utf16BE, bytes.sliced(2)));
  bool valid = false;
  QString text = DecodeWith(QStringDecoder::Utf8, bytes, &valid);
  return valid ? text : codepage::FromAnsi(bytes);
}

// A byte-order mark left after decoding (a doubled one) would turn into a
// mark when written back and vanish on the next read; drop it now.
QString DecodeIniText(QByteArrayView bytes) {
  QString text = DecodeIniBytes(bytes);
  qsizetype marks = 0;
  while (marks < text.size() && text[marks] == QChar::ByteOrderMark) ++marks;
  return text.remove(0, marks);
}

// Lines without their CR LF or LF; a text ending in a line break has no
// empty last line.
Lines SplitLines(QStringView text) {
  Lines lines;
  for (qsizetype begin = 0; begin < text.size();) {
    qsizetype end = text.indexOf(u'\n', begin);
    if (end < 0) end = text.size();
    QStringView line = text.sliced(begin, end - begin);
    if (line.endsWith(u'\r')) line.chop(1);
    lines.append(line);
    begin = end + 1;
  }
  return lines;
}

QStringView LineEndOf(QStringView text) {
  const qsizetype first = text.indexOf(u'\n');
  const bool bare_lf = first == 0 || (first > 0 && text[first - 1] != u'\r');
  return bare_lf ? QStringView(u"\n") : QStringView(u"\r\n");
}

// The file as it is at the start of one operation.
class LoadedIni {
 public:
  // `pending`: the text of an open batch, read instead of the file.
  LoadedIni(const QString& path, const std::optional<QString>& pending) {
    if (pending) {
      text_ = *pending;
      lines_ = SplitLines(text_);
      usable_ = true;
      return;
    }
    const QFileInfo info(path);
    if (!info.exists()) {
      usable_ = true;
      return;
    }
    QFile file(path);
    if (!info.isFile() || info.size() > IniFile::kMaxFileBytes || !file.open(QIODevice::ReadOnly)) return;
    bytes_ = file.readAll();
    if (bytes_.size() > IniFile::kMaxFileBytes) return;
    text_ = DecodeIniText(bytes_);
    lines_ = SplitLines(text_);
    usable_ = true;
  }
  LoadedIni(const LoadedIni&) = delete;
  LoadedIni& operator=(const LoadedIni&) = delete;

  bool Usable() const { return usable_; }
  const QByteArray& Bytes() const { return bytes_; }
  const QString& Text() const { return text_; }
  const Lines& LinesOf() const { return lines_; }
  QStringView LineEnd() const { return LineEndOf(text_); }

 private:
  bool usable_ = false;
  QByteArray bytes_;
  QString text_;
  Lines lines_;  // views into text_, without line ends
};

// Lines [header, end) hold one occurrence of a section: its header and body.
struct SectionSpan {
  qsizetype header = 0;
  qsizetype end = 0;
};

bool IsSection(QStringView line) { return IniLine::Parse(line).kind == Kind::kSection; }

std::optional<SectionSpan> FindSection(const Lines& lines, QStringView name, qsizetype from = 0) {
  if (name.isEmpty()) return std::nullopt;
  for (qsizetype i = from; i < lines.size(); ++i) {
    const IniLine line = IniLine::Parse(lines[i]);
    if (line.kind != Kind::kSection || !SameIniName(line.name, name)) continue;
    qsizetype end = i + 1;
    while (end < lines.size() && !IsSection(lines[end])) ++end;
    return SectionSpan{i, end};
  }
  return std::nullopt;
}

std::vector<SectionSpan> FindAllSections(const Lines& lines, QStringView name) {
  std::vector<SectionSpan> spans;
  for (auto span = FindSection(lines, name); span; span = FindSection(lines, name, span->end)) {
    spans.push_back(*span);
  }
  return spans;
}

bool IsEntryOf(QStringView line, QStringView key) {
  const IniLine parsed = IniLine::Parse(line);
  return parsed.kind == Kind::kEntry && SameIniName(parsed.name, key);
}

std::optional<qsizetype> FindEntry(const Lines& lines, const SectionSpan& span, QStringView key) {
  if (key.isEmpty()) return std::nullopt;
  for (qsizetype i = span.header + 1; i < span.end; ++i) {
    if (IsEntryOf(lines[i], key)) return i;
  }
  return std::nullopt;
}

// Just after the section's last entry: trailing blank lines and comments
// usually belong to what follows.
qsizetype EndOfEntries(const Lines& lines, const SectionSpan& span) {
  qsizetype end = span.end;
  while (end > span.header + 1 && IniLine::Parse(lines[end - 1]).kind != Kind::kEntry) --end;
  return end;
}

// Just before the blank lines that separate the section from the next one.
qsizetype EndOfContent(const Lines& lines, const SectionSpan& span) {
  qsizetype end = span.end;
  while (end > span.header + 1 && IniLine::Parse(lines[end - 1]).kind == Kind::kBlank) --end;
  return end;
}

bool HasLineBreakOrZero(QStringView text) {
  return text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar(0));
}

bool IsWritableSection(QStringView name) { return !name.isEmpty() && !HasLineBreakOrZero(name); }

QString EntryLine(QStringView key, QStringView value) { return key.toString().append(u'=').append(value); }

// A key must read back as itself whatever its value: no "=", not a comment,
// and no "[" in front, which a "]" in the value would turn into a header.
bool IsWritableKey(QStringView key) {
  return !key.isEmpty() && !HasLineBreakOrZero(key) && !key.contains(u'=') && !key.startsWith(u';') &&
         !key.startsWith(u'[');
}

// Text as it can be stored on one line, trimmed as reading would trim it.
QString StorableText(QStringView text) {
  QString stored = TrimIniBlanks(text).toString();
  stored.replace(u'\r', u' ').replace(u'\n', u' ').replace(QChar(0), u' ');
  return TrimIniBlanks(stored).toString();
}

QString HeaderLine(QStringView name) { return QString(u'[').append(name).append(u']'); }

// Replace lines [begin, end) by `lines`.
struct Splice {
  qsizetype begin = 0;
  qsizetype end = 0;
  QStringList lines;
};

// `splices` are in line order and do not overlap.
QString JoinLines(const Lines& lines, const std::vector<Splice>& splices, QStringView line_end) {
  QString out;
  const auto append = [&](QStringView line) {
    out += line;
    out += line_end;
  };
  qsizetype next = 0;
  for (const Splice& splice : splices) {
    for (; next < splice.begin; ++next) append(lines[next]);
    for (const QString& line : splice.lines) append(line);
    next = splice.end;
  }
  for (; next < lines.size(); ++next) append(lines[next]);
  return out;
}

QMutex& EditMutex() {
  static QMutex mutex;
  return mutex;
}

// Loads the file, asks `make_splices` for the changes and writes the result.
// Edits within the process are serialised so that none is lost, as the
// platform's functions serialise their callers.
// Within a batch the result stays in `pending` instead.
template <typename MakeSplices>
bool EditFile(const QString& path, std::optional<QString>& pending, MakeSplices make_splices) {
  QMutexLocker lock(&EditMutex());
  const LoadedIni ini(path, pending);
  if (!ini.Usable()) return false;
  const std::vector<Splice> splices = make_splices(ini.LinesOf());
  if (splices.empty()) return true;
  QString text = JoinLines(ini.LinesOf(), splices, ini.LineEnd());
  if (pending) {
    pending = std::move(text);
    return true;
  }
  const QByteArray bytes = text.toUtf8();
  if (bytes == ini.Bytes()) return true;
  return WriteFileAtomically(path, bytes);
}

std::vector<Splice> RemoveSections(const Lines& lines, QStringView name) {
  std::vector<Splice> splices;
  for (const SectionSpan& span : FindAllSections(lines, name)) splices.push_back({span.header, span.end, {}});
  return splices;
}

QStringList StorableLines(const QStringList& lines) {
  QStringList stored;
  for (const QString& line : lines) {
    QString text = StorableText(line);
    if (IniLine::Parse(text).kind == Kind::kEntry) stored << std::move(text);
  }
  return stored;
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

QString IniFile::ReadString(QStringView section, QStringView key, const QString& default_value) const {
  const LoadedIni ini(path_, batch_text_);
  const Lines& lines = ini.LinesOf();
  const auto span = FindSection(lines, TrimIniBlanks(section));
  if (!span) return default_value;
  const auto at = FindEntry(lines, *span, TrimIniBlanks(key));
  if (!at) return default_value;
  const IniLine entry = IniLine::Parse(lines[*at]);
  return entry.has_value ? entry.value.toString() : default_value;
}

int IniFile::ReadInt(QStringView section, QStringView key, int default_value) const {
  const QString text = ReadString(section, key);
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  return ok ? value : default_value;
}

QStringList IniFile::ReadSection(QStringView section, qsizetype buffer_chars) const {
  const LoadedIni ini(path_, batch_text_);
  const Lines& lines = ini.LinesOf();
  const auto span = FindSection(lines, TrimIniBlanks(section));
  QStringList result;
  if (!span) return result;
  qsizetype used = 1;  // the list's final terminator
  for (qsizetype i = span->header + 1; i < span->end; ++i) {
    const IniLine line = IniLine::Parse(lines[i]);
    if (line.kind != Kind::kEntry) continue;
    const QString text = line.has_value ? EntryLine(line.name, line.value) : line.name.toString();
    used += text.size() + 1;
    if (used > buffer_chars) break;
    result << text;
  }
  return result;
}

QStringList IniFile::SectionNames() const {
  const LoadedIni ini(path_, batch_text_);
  QStringList names;
  QSet<QString> seen;
  for (QStringView line : ini.LinesOf()) {
    const IniLine parsed = IniLine::Parse(line);
    if (parsed.kind != Kind::kSection || parsed.name.isEmpty()) continue;
    const QString name = parsed.name.toString();
    const QString folded = name.toCaseFolded();
    if (seen.contains(folded)) continue;
    seen.insert(folded);
    names << name;
  }
  return names;
}

bool IniFile::WriteString(QStringView section, QStringView key, QStringView value) {
  const QStringView section_name = TrimIniBlanks(section);
  const QStringView key_name = TrimIniBlanks(key);
  if (!IsWritableSection(section_name) || !IsWritableKey(key_name)) return false;
  const QString stored_value = StorableText(value);
  return EditFile(path_, batch_text_, [&](const Lines& lines) -> std::vector<Splice> {
    const auto span = FindSection(lines, section_name);
    if (!span) {
      return {{lines.size(), lines.size(), {HeaderLine(section_name), EntryLine(key_name, stored_value)}}};
    }
    if (const auto at = FindEntry(lines, *span, key_name)) {
      // The stored spelling of the key stays.
      return {{*at, *at + 1, {EntryLine(IniLine::Parse(lines[*at]).name, stored_value)}}};
    }
    const qsizetype end = EndOfEntries(lines, *span);
    return {{end, end, {EntryLine(key_name, stored_value)}}};
  });
}

bool IniFile::WriteInt(QStringView section, QStringView key, int value) {
  return WriteString(section, key, QString::number(value));
}

bool IniFile::WriteSection(QStringView section, const QStringList& lines) {
  const QStringView name = TrimIniBlanks(section);
  if (!IsWritableSection(name)) return false;
  const QStringList stored = StorableLines(lines);
  return EditFile(path_, batch_text_, [&](const Lines& file_lines) -> std::vector<Splice> {
    std::vector<Splice> splices = RemoveSections(file_lines, name);
    if (stored.isEmpty()) return splices;
    if (splices.empty()) {
      return {{file_lines.size(), file_lines.size(), QStringList{HeaderLine(name)} + stored}};
    }
    const SectionSpan first{splices.front().begin, splices.front().end};
    splices.front() = {first.header + 1, EndOfContent(file_lines, first), stored};
    return splices;
  });
}

bool IniFile::DeleteKey(QStringView section, QStringView key) {
  const QStringView section_name = TrimIniBlanks(section);
  const QStringView key_name = TrimIniBlanks(key);
  return EditFile(path_, batch_text_, [&](const Lines& lines) {
    std::vector<Splice> splices;
    const auto span = FindSection(lines, section_name);
    if (!span || key_name.isEmpty()) return splices;
    for (qsizetype i = span->header + 1; i < span->end; ++i) {
      if (IsEntryOf(lines[i], key_name)) splices.push_back({i, i + 1, {}});
    }
    return splices;
  });
}

bool IniFile::DeleteSection(QStringView section) {
  const QStringView name = TrimIniBlanks(section);
  return EditFile(path_, batch_text_, [&](const Lines& lines) { return RemoveSections(lines, name); });
}

bool IniFile::BeginBatch() {
  if (batch_text_) return true;
  QMutexLocker lock(&EditMutex());
  const LoadedIni ini(path_, std::nullopt);
  if (!ini.Usable()) return false;
  batch_text_ = ini.Text();
  batch_original_ = ini.Text();
  return true;
}

bool IniFile::CommitBatch() {
  if (!batch_text_) return false;
  const QString text = std::move(*batch_text_);
  batch_text_.reset();
  // Untouched, the file keeps its bytes (and its encoding).
  if (text == batch_original_) return true;
  QMutexLocker lock(&EditMutex());
  return WriteFileAtomically(path_, text.toUtf8());
}
