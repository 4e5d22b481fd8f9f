// IniFile against arbitrary file bytes and names: nothing may crash, hang or
// read out of bounds, reads must agree with each other, and every edit must
// read back as documented while leaving the other sections alone.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <fuzzer/FuzzedDataProvider.h>

#include "common/IniFile.h"
#include "common/IniLine.h"

namespace {

// The default for every read, so a missing key can be told apart from a key whose value is empty.
// ExpectedValue gives the same marker for a key line without '='.
const QString kMissing = QStringLiteral("\x01missing");

// Aborting makes the fuzzer record the input as a crash, with the broken rule printed first.
void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

// tmpfs keeps the per-call file work cheap.
const QString& FuzzFolder() {
  // A folder per process id keeps parallel fuzz jobs from sharing one file. It is created once.
  static const QString folder = [] {
    const QString path = QStringLiteral("/dev/shm/inifile_fuzz_%1").arg(getpid());
    QDir().mkpath(path);
    return path;
  }();
  return folder;
}

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  // An unreadable file compares as no bytes.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// At most 24 bytes, decoded as UTF-8, so invalid sequences turn into replacement characters.
QString TakeText(FuzzedDataProvider& data) { return QString::fromUtf8(data.ConsumeRandomLengthString(24)); }

QString TakeName(FuzzedDataProvider& data, const QStringList& names) {
  // On a fuzzed coin flip an existing section name is reused so edits hit real sections. Otherwise
  // a new name is made.
  if (!names.isEmpty() && data.ConsumeBool()) {
    return names[data.ConsumeIntegralInRange<qsizetype>(0, names.size() - 1)];
  }
  return TakeText(data);
}

// What the file keeps of a value: line breaks and zeros as blanks, trimmed.
QString Stored(const QString& text) {
  // For example, " a\r\nb " becomes " a  b " and then "a  b" once trimmed.
  QString stored = text;
  stored.replace(u'\r', u' ').replace(u'\n', u' ').replace(QChar(0), u' ');
  return TrimIniBlanks(stored).toString();
}

bool HasLineBreakOrZero(QStringView text) {
  return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0));
}

bool WritableSection(const QString& name) {
  const QStringView trimmed = TrimIniBlanks(name);
  return !trimmed.isEmpty() && !HasLineBreakOrZero(trimmed);
}

// A key is expected to be refused when its trimmed form is empty, contains '=', a line break or a
// zero, or starts with ';' or '['.
bool WritableKey(const QString& key) {
  const QStringView trimmed = TrimIniBlanks(key);
  return !trimmed.isEmpty() && !HasLineBreakOrZero(trimmed) && !trimmed.contains(u'=') &&
         !trimmed.startsWith(u';') && !trimmed.startsWith(u'[');
}

// The line a section read gives for a stored list line, or empty when the
// line is not kept.
QString SectionLineOf(const QString& line) {
  const QString stored = Stored(line);
  const IniLine parsed = IniLine::Parse(stored);
  // Only lines that parse as entries are kept, rebuilt as name=value or as a bare name.
  if (parsed.kind != IniLine::Kind::kEntry) return {};
  return parsed.has_value ? parsed.name.toString() + u'=' + parsed.value.toString() : parsed.name.toString();
}

qsizetype BufferCost(const QStringList& lines) {
  // One unit per line terminator plus one at the end. For example, {"a=1", "b"} costs 1 + 4 + 2 =
  // 7.
  qsizetype cost = 1;
  for (const QString& line : lines) cost += line.size() + 1;
  return cost;
}

QStringView KeyOf(QStringView line) {
  const qsizetype equals = line.indexOf(u'=');
  // The text before the first '=', or the whole line when it has none.
  return equals < 0 ? line : line.first(equals);
}

// What ReadString must give for `key`, judged from the section's lines.
QString ExpectedValue(const QStringList& lines, QStringView key) {
  // The first line with a matching name decides. A bare key line gives kMissing, so such a key
  // must read as absent.
  for (const QString& line : lines) {
    if (!SameIniName(KeyOf(line), key)) continue;
    const qsizetype equals = line.indexOf(u'=');
    return equals < 0 ? kMissing : line.sliced(equals + 1);
  }
  return kMissing;
}

void CheckSection(const IniFile& ini, const QString& name, FuzzedDataProvider& data) {
  const QStringList full = ini.ReadSection(name);
  // Limits from 0 to 80 make truncated section reads common.
  const qsizetype limit = data.ConsumeIntegralInRange<qsizetype>(0, 80);
  const QStringList cut = ini.ReadSection(name, limit);
  Check(cut == full.first(cut.size()), "a cut section is the beginning of the whole one");
  Check(cut.isEmpty() || BufferCost(cut) <= limit, "a cut section fits its buffer");
  // Together these checks force the cut to keep as many whole lines as fit. With "a=1" and "b" and
  // a limit of 6, one line costs 5 and two cost 7, so the cut is {"a=1"}.
  if (cut.size() < full.size()) {
    Check(BufferCost(full.first(cut.size() + 1)) > limit,
          "a cut section stops only at a line that does not fit");
  }
  for (const QString& line : full) {
    const QStringView key = KeyOf(line);
    // Lines with a blank key cannot be looked up, so they are skipped.
    if (TrimIniBlanks(key).isEmpty()) continue;
    Check(ini.ReadString(name, key, kMissing) == ExpectedValue(full, key), "the first key of a section wins");
    // The result is ignored. The read only has to finish without crashing.
    ini.ReadInt(name, key, 7);
  }
}

void CheckReads(const IniFile& ini, FuzzedDataProvider& data) {
  // A byte snapshot proves that the reads below write nothing.
  const QByteArray before = ReadBytes(ini.Path());
  const QStringList names = ini.SectionNames();
  // The pairwise check stops at 16 names to bound its quadratic cost. Only six sections are
  // checked in depth.
  for (qsizetype i = 0; i < qMin<qsizetype>(names.size(), 16); ++i) {
    for (qsizetype j = i + 1; j < qMin<qsizetype>(names.size(), 16); ++j) {
      Check(!SameIniName(names[i], names[j]), "section names are listed once");
    }
  }
  for (qsizetype i = 0; i < qMin<qsizetype>(names.size(), 6); ++i) CheckSection(ini, names[i], data);
  Check(ReadBytes(ini.Path()) == before, "reading leaves the file alone");
}

// Sections other than `edited`, as reads see them.
QList<QStringList> OtherSections(const IniFile& ini, const QStringList& names, const QString& edited) {
  QList<QStringList> sections;
  for (const QString& name : names) {
    // The edited name is compared trimmed, so " a " counts as section "a".
    if (!SameIniName(name, TrimIniBlanks(edited))) sections << ini.ReadSection(name);
  }
  return sections;
}

bool ListsSection(const IniFile& ini, const QString& name) {
  const QStringList names = ini.SectionNames();
  return std::any_of(names.begin(), names.end(),
                     [&](const QString& listed) { return SameIniName(listed, TrimIniBlanks(name)); });
}

void EditOnce(IniFile& ini, FuzzedDataProvider& data) {
  // Only the first eight sections can be picked or compared.
  const QStringList names = ini.SectionNames().mid(0, 8);
  const QString section = TakeName(data, names);
  // Captured before the edit for the comparison at the end.
  const QList<QStringList> others = OtherSections(ini, names, section);
  switch (data.ConsumeIntegralInRange(0, 3)) {
    case 0: {
      const QString key = TakeText(data);
      const QString value = TakeText(data);
      const bool written = ini.WriteString(section, key, value);
      // The write must succeed exactly when both names are writable.
      Check(written == (WritableSection(section) && WritableKey(key)),
            "a write is refused only for bad names");
      if (written) Check(ini.ReadString(section, key, kMissing) == Stored(value), "a written key reads back");
      break;
    }
    case 1: {
      QStringList lines;
      QStringList expected;
      for (int count = data.ConsumeIntegralInRange(0, 5); count > 0; --count) {
        lines << TakeText(data);
        // Each input line adds what a section read should show for it. Lines that are not entries
        // add nothing.
        if (const QString line = SectionLineOf(lines.back()); !line.isEmpty()) expected << line;
      }
      const bool written = ini.WriteSection(section, lines);
      Check(written == WritableSection(section), "a section write is refused only for a bad name");
      if (written) Check(ini.ReadSection(section) == expected, "a written section reads back in order");
      if (written && expected.isEmpty())
        Check(!ListsSection(ini, section), "an empty list leaves no section");
      break;
    }
    case 2: {
      const QString key = TakeText(data);
      // Deleting must report success even when the key or section does not exist.
      Check(ini.DeleteKey(section, key), "deleting a key works");
      Check(ini.ReadString(section, key, kMissing) == kMissing, "a deleted key is gone");
      break;
    }
    default:
      Check(ini.DeleteSection(section), "deleting a section works");
      Check(!ListsSection(ini, section) && ini.ReadSection(section).isEmpty(), "a deleted section is gone");
      break;
  }
  Check(OtherSections(ini, names, section) == others, "an edit leaves the other sections alone");
  // Any other file left in the folder, hidden ones included, breaks this check.
  Check(QDir(FuzzFolder()).entryList(QDir::Files | QDir::Hidden) == QStringList{QStringLiteral("fuzz.ini")},
        "an edit leaves no temporary file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  // The input is split into an edit count, a script of up to 256 bytes, and the file bytes.
  const int edits = data.ConsumeIntegralInRange(0, 4);
  const std::string script = data.ConsumeRandomLengthString(256);
  const std::string content = data.ConsumeRemainingBytesAsString();
  // The script drives names, limits and edits; the rest is the file.
  FuzzedDataProvider steps(reinterpret_cast<const uint8_t*>(script.data()), script.size());

  const QString path = FuzzFolder() + QStringLiteral("/fuzz.ini");
  QFile file(path);
  // Truncating keeps bytes from a previous input out of this file.
  Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the fuzz file can be written");
  file.write(content.data(), static_cast<qint64>(content.size()));
  file.close();

  IniFile ini(path);
  CheckReads(ini, steps);
  for (int i = 0; i < edits; ++i) {
    // Every edit is followed by the full set of read checks.
    EditOnce(ini, steps);
    CheckReads(ini, steps);
  }
  return 0;
}
