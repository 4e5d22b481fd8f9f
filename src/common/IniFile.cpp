/*
 * Implements IniFile on top of IniText. Reads go through CurrentText, which reuses a kept snapshot
 * while the file's stamp is unchanged and settled. Edits go through Edit, which loads the file
 * afresh, asks a lambda for Splices, applies them last-first and writes the whole text atomically.
 * Lookups find section spans and entries by case-insensitive name, and reads use the first
 * occurrence. A batch holds the text in memory so that edits pile up and CommitBatch writes once.
 * EditMutex orders edits within the process, and CacheMutex guards only the kept snapshot.
 */
#include "common/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QtDebug>

#include <utility>
#include <vector>

#include "common/AtomicFile.h"
#include "common/FileStamp.h"
#include "common/IniLine.h"

namespace {

using Kind = IniLine::Kind;

// The file as one read found it.
struct LoadedFile {
  // Edit and BeginBatch refuse only kUnreadable. kMissing loads as empty text and lets a write
  // create the file, and kTooLarge loads as empty text whose write first moves the old file aside.
  enum class State { kMissing, kRead, kTooLarge, kUnreadable };

  State state = State::kMissing;
  FileStamp stamp;
  QByteArray bytes;
  IniText text;
};

LoadedFile Load(const QString& path) {
  LoadedFile loaded;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    loaded.stamp = FileStamp::Of(path);
    // A path with no stamp at all stays kMissing. One that exists but would not open is
    // unreadable.
    if (loaded.stamp.exists) loaded.state = LoadedFile::State::kUnreadable;
    return loaded;
  }
  // The stamp comes from the open descriptor, so it describes exactly the file that is read, even
  // if the path is replaced meanwhile.
  loaded.stamp = FileStamp::OfOpen(file.handle());
  // This stays the state when the opened path is not a regular file.
  loaded.state = LoadedFile::State::kUnreadable;
  if (!QFileInfo(path).isFile()) return loaded;
  // Reads one byte past the limit, so a file that grew after fstat is still caught: a read
  // returning kMaxFileBytes + 1 bytes trips the check below.
  if (loaded.stamp.size <= IniFile::kMaxFileBytes) loaded.bytes = file.read(IniFile::kMaxFileBytes + 1);
  if (loaded.stamp.size > IniFile::kMaxFileBytes || loaded.bytes.size() > IniFile::kMaxFileBytes) {
    qWarning("%s is larger than an options file can be; it is not read.", qUtf8Printable(path));
    loaded.bytes.clear();
    loaded.state = LoadedFile::State::kTooLarge;
    return loaded;
  }
  loaded.text = IniText::Decode(loaded.bytes);
  loaded.state = LoadedFile::State::kRead;
  return loaded;
}

// Lines [header, end) hold one occurrence of a section: its header and body.
struct SectionSpan {
  qsizetype header = 0;
  qsizetype end = 0;
};

bool IsSection(QStringView line) { return IniLine::Parse(line).kind == Kind::kSection; }

// The span runs to the next header of any name, or to the end: for "[a]","x=1","[b]" with header 0
// it is {0, 2}.
SectionSpan SpanFrom(const QStringList& lines, qsizetype header) {
  qsizetype end = header + 1;
  while (end < lines.size() && !IsSection(lines[end])) ++end;
  return {header, end};
}

std::optional<SectionSpan> FindSection(const IniText& text, QStringView name) {
  // Without this check an empty name would match a "[]" header through the header index.
  if (name.isEmpty()) return std::nullopt;
  const std::optional<qsizetype> header = text.FirstHeader(name);
  if (!header) return std::nullopt;
  return SpanFrom(text.Lines(), *header);
}

std::vector<SectionSpan> FindAllSections(const QStringList& lines, QStringView name) {
  std::vector<SectionSpan> spans;
  if (name.isEmpty()) return spans;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const IniLine line = IniLine::Parse(lines[i]);
    if (line.kind != Kind::kSection || !SameIniName(line.name, name)) continue;
    spans.push_back(SpanFrom(lines, i));
    // Jumps to the span's last line so that the loop's ++i lands on the next header.
    i = spans.back().end - 1;
  }
  return spans;
}

bool IsEntryOf(QStringView line, QStringView key) {
  const IniLine parsed = IniLine::Parse(line);
  return parsed.kind == Kind::kEntry && SameIniName(parsed.name, key);
}

std::optional<qsizetype> FindEntry(const QStringList& lines, const SectionSpan& span, QStringView key) {
  if (key.isEmpty()) return std::nullopt;
  for (qsizetype i = span.header + 1; i < span.end; ++i) {
    if (IsEntryOf(lines[i], key)) return i;
  }
  return std::nullopt;
}

// Just after the section's last entry: trailing blank lines and comments
// usually belong to what follows.
qsizetype EndOfEntries(const QStringList& lines, const SectionSpan& span) {
  // For "[a]","x=1","","; note" this gives 2, so a new key goes right after x=1. An empty section
  // gives header + 1.
  qsizetype end = span.end;
  while (end > span.header + 1 && IniLine::Parse(lines[end - 1]).kind != Kind::kEntry) --end;
  return end;
}

// Just before the blank lines that separate the section from the next one.
qsizetype EndOfContent(const QStringList& lines, const SectionSpan& span) {
  // Unlike EndOfEntries, trailing comments count as content here, so WriteSection replaces them
  // while the blank separator lines stay.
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
  // Trims before replacing so that a trailing CR LF disappears instead of turning into blanks. The
  // second trim catches blanks the replacement put at the ends: "\0a" becomes " a", then "a".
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

// `splices` are in line order and do not overlap; the last goes first so
// that the places of the others stay.
void Apply(IniText& text, const std::vector<Splice>& splices) {
  for (auto splice = splices.rbegin(); splice != splices.rend(); ++splice)
    text.Splice(splice->begin, splice->end, splice->lines);
}

QMutex& EditMutex() {
  static QMutex mutex;
  return mutex;
}

// Guards the kept copies of all objects: short, and never held while editing.
QMutex& CacheMutex() {
  static QMutex mutex;
  return mutex;
}

// A file that was too large to read is kept, never overwritten.
bool Replace(const QString& path, bool replaces_unread_file, const QByteArray& bytes) {
  // When KeepFileAside fails, nothing is written and the oversized file stays as it is.
  if (replaces_unread_file && !KeepFileAside(path)) return false;
  return WritePrivateFileAtomically(path, bytes);
}

std::vector<Splice> RemoveSections(const QStringList& lines, QStringView name) {
  std::vector<Splice> splices;
  // Each splice empties one occurrence from its header up to the next header, including the
  // comments and blank lines inside that span.
  for (const SectionSpan& span : FindAllSections(lines, name)) splices.push_back({span.header, span.end, {}});
  return splices;
}

QStringList StorableLines(const QStringList& lines) {
  QStringList stored;
  for (const QString& line : lines) {
    QString text = StorableText(line);
    // Comment, header and blank lines are dropped. A line without "=" still parses as an entry and
    // is kept.
    if (IniLine::Parse(text).kind == Kind::kEntry) stored << std::move(text);
  }
  return stored;
}

}  // namespace

struct IniFile::Snapshot {
  FileStamp stamp;
  IniText text;
};

IniFile::IniFile(QString path) : path_(std::move(path)) {}

void IniFile::ForgetCopy() const {
  QMutexLocker lock(&CacheMutex());
  cache_.reset();
}

std::shared_ptr<const IniText> IniFile::CurrentText() const {
  // Each read in a batch copies the batch text, so a later edit cannot change what a reader holds.
  if (batch_) return std::make_shared<const IniText>(batch_->text);
  const FileStamp now = FileStamp::Of(path_);
  QMutexLocker lock(&CacheMutex());
  // An unsettled stamp reloads on every read, because a file changed within the last 50 ms could
  // change again under the same stamp. The kept stamp is the one from the descriptor, so it
  // describes the version actually read.
  if (!cache_ || cache_->stamp != now || !cache_->stamp.IsSettled()) {
    LoadedFile loaded = Load(path_);
    cache_ = std::make_shared<const Snapshot>(Snapshot{loaded.stamp, std::move(loaded.text)});
  }
  // Aliasing constructor: the pointer shares ownership of the whole Snapshot, so a reload that
  // replaces cache_ does not free text a reader still holds.
  return std::shared_ptr<const IniText>(cache_, &cache_->text);
}

// Loads the file afresh, asks `make_splices` for the changes and writes the
// result. Edits within the process are serialised so that none is lost, as
// the platform's functions serialise their callers. Within a batch the
// result stays in memory instead.
template <typename MakeSplices>
bool IniFile::Edit(MakeSplices make_splices) {
  // Held for the whole load, change and write, so two edits in this process cannot start from the
  // same old text.
  QMutexLocker lock(&EditMutex());
  if (batch_) {
    Apply(batch_->text, make_splices(batch_->text));
    return true;
  }
  LoadedFile loaded = Load(path_);
  // Refuses rather than overwrite content it could not see. A missing file loads as empty text and
  // is created.
  if (loaded.state == LoadedFile::State::kUnreadable) return false;
  const std::vector<Splice> splices = make_splices(loaded.text);
  // No splices means nothing to change: the file is left untouched, even when it is missing.
  if (splices.empty()) return true;
  Apply(loaded.text, splices);
  const QByteArray bytes = loaded.text.Encode();
  // Re-encoding differs from the file's bytes whenever they held a mark, UTF-16 or ANSI text, so
  // only an identical UTF-8 result skips the write. A too-large file is always rewritten.
  if (loaded.state == LoadedFile::State::kRead && bytes == loaded.bytes) return true;
  // Dropped before writing, since the new file may carry the kept stamp when written within one
  // clock tick on a reused inode.
  ForgetCopy();
  return Replace(path_, loaded.state == LoadedFile::State::kTooLarge, bytes);
}

QString IniFile::ReadString(QStringView section, QStringView key, const QString& default_value) const {
  const std::shared_ptr<const IniText> text = CurrentText();
  const auto span = FindSection(*text, TrimIniBlanks(section));
  if (!span) return default_value;
  const auto at = FindEntry(text->Lines(), *span, TrimIniBlanks(key));
  if (!at) return default_value;
  const IniLine entry = IniLine::Parse(text->Lines()[*at]);
  // A key line without "=" counts as missing.
  return entry.has_value ? entry.value.toString() : default_value;
}

int IniFile::ReadInt(QStringView section, QStringView key, int default_value) const {
  const QString text = ReadString(section, key);
  bool ok = false;
  // Base 10 only: "0x10" or "1.5" fails and gives default_value, as does a value beyond int range.
  const int value = text.toInt(&ok, 10);
  return ok ? value : default_value;
}

QStringList IniFile::ReadSection(QStringView section, qsizetype buffer_chars) const {
  const std::shared_ptr<const IniText> text = CurrentText();
  const auto span = FindSection(*text, TrimIniBlanks(section));
  QStringList result;
  if (!span) return result;
  qsizetype used = 1;  // the list's final terminator
  for (qsizetype i = span->header + 1; i < span->end; ++i) {
    const IniLine line = IniLine::Parse(text->Lines()[i]);
    if (line.kind != Kind::kEntry) continue;
    QString entry = line.has_value ? EntryLine(line.name, line.value) : line.name.toString();
    // For buffer_chars 10, "a=1" costs 4 and "bb=22" costs 6. used goes 1, 5, 11, so only "a=1" is
    // returned.
    used += entry.size() + 1;
    if (used > buffer_chars) break;
    result << std::move(entry);
  }
  return result;
}

QStringList IniFile::SectionNames() const {
  QStringList names;
  QSet<QString> seen;
  const std::shared_ptr<const IniText> text = CurrentText();
  for (const QString& line : text->Lines()) {
    const IniLine parsed = IniLine::Parse(line);
    // A "[]" header names no section.
    if (parsed.kind != Kind::kSection || parsed.name.isEmpty()) continue;
    const QString name = parsed.name.toString();
    // Folded only for the seen-set, so the first spelling is returned: "[Main]" followed by
    // "[MAIN]" gives "Main".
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
  // Refused before any file access, so a bad name never creates or rewrites the file.
  if (!IsWritableSection(section_name) || !IsWritableKey(key_name)) return false;
  const QString stored_value = StorableText(value);
  return Edit([&](const IniText& text) -> std::vector<Splice> {
    const QStringList& lines = text.Lines();
    const auto span = FindSection(text, section_name);
    if (!span) {
      // A missing section is appended at the end of the file as a header followed by the one
      // entry.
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
  return Edit([&](const IniText& text) -> std::vector<Splice> {
    const QStringList& file_lines = text.Lines();
    // Every occurrence is removed first. When there are lines to store, the first removal is
    // turned into a replacement of its body only.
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
  return Edit([&](const IniText& text) {
    std::vector<Splice> splices;
    const auto span = FindSection(text, section_name);
    // An empty key or a missing section yields no splices, which Edit reports as success without
    // writing.
    if (!span || key_name.isEmpty()) return splices;
    for (qsizetype i = span->header + 1; i < span->end; ++i) {
      if (IsEntryOf(text.Lines()[i], key_name)) splices.push_back({i, i + 1, {}});
    }
    return splices;
  });
}

bool IniFile::DeleteSection(QStringView section) {
  const QStringView name = TrimIniBlanks(section);
  return Edit([&](const IniText& text) { return RemoveSections(text.Lines(), name); });
}

bool IniFile::BeginBatch() {
  // A second BeginBatch keeps the open batch and its edits without rereading the file.
  if (batch_) return true;
  QMutexLocker lock(&EditMutex());
  LoadedFile loaded = Load(path_);
  if (loaded.state == LoadedFile::State::kUnreadable) return false;
  // The loaded text is kept twice: once to edit and once to compare against at commit.
  batch_ = Batch{loaded.text, loaded.text, loaded.state == LoadedFile::State::kTooLarge};
  return true;
}

bool IniFile::CommitBatch() {
  if (!batch_) return false;
  // The batch is cleared before the write, so the object leaves batch mode whether or not the
  // write succeeds.
  const Batch batch = std::move(*batch_);
  batch_.reset();
  // Untouched, the file keeps its bytes (and its encoding).
  if (batch.text == batch.original) return true;
  QMutexLocker lock(&EditMutex());
  ForgetCopy();
  return Replace(path_, batch.replaces_unread_file, batch.text.Encode());
}
