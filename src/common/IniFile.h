#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <optional>

#include "common/IniText.h"

// An INI file read and written with the semantics of the platform's
// private-profile functions. The file is opened per operation and never held;
// what was read is kept and used again until the file changes (FileStamp), so
// a run of reads decodes the file once.
//
// Reading: a byte-order mark (UTF-8, UTF-16LE, UTF-16BE) decides the encoding;
// without one, valid UTF-8 is read as UTF-8 and anything else in the ANSI code
// page. Section and key names compare without case, blanks around names and
// values are dropped, and the first occurrence of a section or key wins.
// Lines starting with ";" are comments. Surrounding quotes are kept.
//
// Writing: the whole file is replaced atomically, owner-only, as UTF-8
// without a mark and with the line ends it already used (CR LF for a new
// file). Comments, unknown lines and other sections are kept. A write that
// would change nothing leaves the file alone. A file larger than
// kMaxFileBytes is not read (it reads as empty, and it is logged); a write
// keeps it aside (KeepFileAside) and starts a new file. A file that exists but
// cannot be read refuses writes rather than losing content.
//
// Between processes, a change is only safe under the file's cross-process
// lock with a batch: platform's UpdateIniFileLocked does both.
class IniFile {
 public:
  // The list-reading buffer of the private-profile functions, in characters.
  static constexpr qsizetype kSectionBufferChars = 32767;
  static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

  explicit IniFile(QString path);

  const QString& Path() const { return path_; }

  // `default_value` when the key is missing or its line has no "=".
  QString ReadString(QStringView section, QStringView key, const QString& default_value = {}) const;
  // `default_value` when the key is missing or its value is not a decimal
  // whole number within int range (an optional sign, then digits only).
  int ReadInt(QStringView section, QStringView key, int default_value) const;

  // The entries of a section in file order as "key=value" (or "key" for a
  // line without "="), blanks around key and value removed; comments and blank
  // lines are left out. Like the platform's section read into a buffer of
  // `buffer_chars` characters, each line costs its length plus one terminator
  // and the list one final terminator; only whole lines are returned, so the
  // list stops before the first line that would not fit.
  QStringList ReadSection(QStringView section, qsizetype buffer_chars = kSectionBufferChars) const;

  // Section names in file order, each once (its first spelling).
  QStringList SectionNames() const;

  // Writes "key=value" in place of the first occurrence of the key, or after
  // the last entry of the section, creating the section and the file as
  // needed. Refused (false) for an empty section name, and for a key that
  // could not read back as itself: empty, holding "=", or starting with ";"
  // or "[" (a "]" in the value would make the line a header). Line breaks and
  // zero characters cannot be stored: in names they refuse the write, in
  // values they become blanks. Blanks around the value are dropped, as
  // reading would.
  bool WriteString(QStringView section, QStringView key, QStringView value);
  bool WriteInt(QStringView section, QStringView key, int value);

  // Replaces the whole section by `lines` in their order: the section keeps
  // the place of its first occurrence (new sections go to the end of the
  // file) and further occurrences are removed. Lines are stored trimmed, with
  // line breaks and zero characters as blanks; lines that could not be read
  // back as entries (empty, comments, "[section]" headers) are left out. A
  // list with nothing to store removes the section.
  bool WriteSection(QStringView section, const QStringList& lines);

  // Removes every line of the key in the section that reads serve.
  bool DeleteKey(QStringView section, QStringView key);
  // Removes every occurrence of the section with all its lines.
  bool DeleteSection(QStringView section);

  // Many edits, one write: BeginBatch reads the file afresh; until
  // CommitBatch, edits and reads of this object work on that text in memory,
  // and CommitBatch replaces the file once. An object dropped with an open
  // batch writes nothing. BeginBatch fails, and edits go to the file one by
  // one, when the file cannot be read.
  bool BeginBatch();
  bool CommitBatch();

 private:
  struct Snapshot;
  struct Batch {
    IniText text;
    IniText original;
    bool replaces_unread_file = false;  // the file was too large to read
  };

  // The text reads work on: the batch's, or the file's as it is now. Kept
  // alive by the pointer, so that reads from several threads are safe.
  std::shared_ptr<const IniText> CurrentText() const;
  // Our own write may keep the stamp of the copy (same clock tick, a reused inode).
  void ForgetCopy() const;
  template <typename MakeSplices>
  bool Edit(MakeSplices make_splices);

  QString path_;
  std::optional<Batch> batch_;
  mutable std::shared_ptr<const Snapshot> cache_;
};
