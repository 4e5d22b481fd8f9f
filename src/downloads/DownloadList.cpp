/*
 * Keeps the download list file. Every change goes through Change, which works under the file's
 * cross-process lock: it parses the current bytes, lets a callback edit the XmlDoc, and writes the
 * result back with unencodable characters turned into references. The XmlDoc cursor is shared
 * state. EnterTasks resets it and places it inside DownLoad, ForEachItem stops it on each ITEM in
 * turn, and ReadItem must leave it on that ITEM so the walk can go on. Load reads without the lock
 * and falls back to Salvage when the file does not parse, as Change does when it rebuilds a
 * damaged file.
 */
#include "downloads/DownloadList.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <optional>

#include "common/AtomicFile.h"
#include "common/CodePage.h"
#include "common/XmlDoc.h"
#include "common/XmlFileCodec.h"
#include "platform/LockedFileUpdate.h"

namespace {

// Template for a new or rebuilt file; its declaration names GB2312, which ReferenceUnencodable
// reads back from the text.
const QString kNewFile = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\r\n<CONFIG>\r\n<DownLoad>\r\n</DownLoad>\r\n</CONFIG>\r\n");
constexpr QStringView kRoot = u"CONFIG";
constexpr QStringView kTasks = u"DownLoad";
constexpr QStringView kItem = u"ITEM";
constexpr QStringView kFileName = u"FileName";
constexpr QStringView kFileDir = u"FileDir";
constexpr QStringView kSize = u"Size";
constexpr QStringView kComplete = u"Complete";
constexpr QStringView kQuote = u"Quote";
constexpr QStringView kDownUrl = u"DownUrl";

// cleanPath makes "D:/a/" + "x" and "D:/a" + "x" compare equal, matching the cleaned paths that
// SetComplete and Remove compare against.
QString JoinPath(const QString& folder, const QString& name) { return QDir::cleanPath(folder + u'/' + name); }

// The children of the ITEM the cursor stands on, first of each name; the
// cursor is back on the ITEM afterwards.
DownloadListEntry ReadItem(XmlDoc& doc) {
  // Only the first child of each name counts, and a missing child reads as empty text.
  QHash<QString, QString> texts;
  doc.EnterElement();
  while (doc.FindElement()) {
    const QString name = doc.TagName();
    if (!texts.contains(name)) texts.insert(name, doc.ElementText());
  }
  doc.LeaveElement();
  DownloadListEntry entry;
  entry.file_name = texts.value(kFileName.toString());
  entry.folder = texts.value(kFileDir.toString());
  bool ok = false;
  // A Size that is not a whole number reads as -1, the unknown length.
  entry.size = texts.value(kSize.toString()).trimmed().toLongLong(&ok);
  if (!ok) entry.size = -1;
  // Only the value 1 marks a finished task; empty or any other text means unfinished.
  entry.complete = texts.value(kComplete.toString()).trimmed().toInt() == 1;
  entry.referer = texts.value(kQuote.toString());
  entry.url = texts.value(kDownUrl.toString());
  return entry;
}

bool EnterTasks(XmlDoc& doc) {
  doc.ResetPosition();
  // Leaves the cursor inside DownLoad, where FindElement(kItem) walks the items; it is false when
  // CONFIG or DownLoad is missing.
  return doc.FindElement(kRoot) && doc.EnterElement() && doc.FindElement(kTasks) && doc.EnterElement();
}

// Walks the ITEM elements; `visit` returns false to stop.
template <typename Visit>
void ForEachItem(XmlDoc& doc, Visit visit) {
  if (!EnterTasks(doc)) return;
  while (doc.FindElement(kItem)) {
    if (!visit(doc)) return;
  }
}

void AppendItem(XmlDoc& doc, const DownloadListEntry& entry) {
  if (!EnterTasks(doc)) return;
  // The item goes at the end of DownLoad, with its children in the order the file keeps them; an
  // unknown size is written as "-1".
  doc.AddElement(kItem);
  doc.AddChild(kFileName, entry.file_name);
  doc.AddChild(kFileDir, entry.folder);
  doc.AddChild(kSize, QString::number(entry.size));
  doc.AddChild(kComplete, entry.complete ? u"1" : u"0");
  doc.AddChild(kQuote, entry.referer);
  doc.AddChild(kDownUrl, entry.url);
}

// Characters the declared code page lacks become character references, so
// a name in any script survives the GB2312 file.
QString ReferenceUnencodable(const QString& text) {
  // For the Unicode encodings, and for a code page that is unknown or unsupported, no character is
  // turned into a reference.
  const int code_page = XmlDoc::CodePageOf(XmlDoc::DeclaredEncoding(text));
  if (code_page <= 0 || code_page == codepage::kUtf8 || code_page == codepage::kUtf16Le ||
      code_page == codepage::kUtf16Be || code_page == codepage::kUtf32 || !codepage::IsSupported(code_page))
    return text;
  bool replaced = false;
  // One conversion of the whole text decides whether anything is lost; only then is the text
  // checked character by character.
  codepage::FromUnicode(text, code_page, &replaced);
  if (!replaced) return text;
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QStringView character = QStringView(text).sliced(i, units);
    bool lost = false;
    // ASCII is never turned into a reference, which keeps the markup itself intact. A character
    // the code page lacks, such as U+1F600, is written as "&#x1f600;".
    if (character[0].unicode() >= 0x80) codepage::FromUnicode(character, code_page, &lost);
    if (lost)
      out += QStringLiteral("&#x%1;").arg(units == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode(),
                                          0, 16);
    else
      out += character;
    // Skips the low surrogate of a pair that has already been handled.
    i += units - 1;
  }
  return out;
}

QByteArray FileBytes(const QString& text) { return xml_file_codec::Encode(ReferenceUnencodable(text)).bytes; }

// A file that parses into CONFIG / DownLoad, or nothing.
bool Parse(XmlDoc& doc, QByteArrayView bytes) {
  if (!doc.SetText(xml_file_codec::Decode(bytes).text)) return false;
  doc.ResetPosition();
  // The first element must be CONFIG; text that parses but has another root counts as unparsed.
  return doc.FindElement() && doc.TagName() == kRoot;
}

// What a damaged file still says: every ITEM that parses on its own.
QList<DownloadListEntry> Salvage(QByteArrayView bytes) {
  const QString text = xml_file_codec::Decode(bytes).text;
  QList<DownloadListEntry> entries;
  const QString open_tag = QStringLiteral("<ITEM>");
  const QString close_tag = QStringLiteral("</ITEM>");
  // Each "<ITEM>" is paired with the next "</ITEM>". When another "<ITEM>" opens first, this one
  // is dropped as unterminated and the search moves on. Each candidate is parsed on its own, so
  // one damaged item does not lose the others.
  for (qsizetype start = text.indexOf(open_tag); start >= 0; start = text.indexOf(open_tag, start + 1)) {
    const qsizetype end = text.indexOf(close_tag, start);
    // With no closing tag after this point, no later item can have one either.
    if (end < 0) break;
    const qsizetype next = text.indexOf(open_tag, start + 1);
    if (next >= 0 && next < end) continue;
    XmlDoc item;
    if (!item.SetText(text.mid(start, end + close_tag.size() - start))) continue;
    item.ResetPosition();
    if (item.FindElement(kItem)) entries.append(ReadItem(item));
  }
  return entries;
}

enum class Outcome { kChanged, kUnchanged, kFailed };

// The file as it is now, under its lock: `change` edits a parsed document
// (the file is written when it returns true). A file that does not parse
// is kept aside and replaced by a new one holding what could be salvaged,
// but only when `rebuild_damaged` says the change may create the file.
Outcome Change(const QString& path, bool rebuild_damaged, const std::function<bool(XmlDoc&)>& change) {
  bool parsed = false;
  bool changed = false;
  const platform::UpdateResult result =
      platform::UpdateFileLocked(path, DownloadList::kMaxFileBytes, [&](const platform::FileContent& content) {
        platform::FileEdit edit;
        XmlDoc doc;
        // A missing, oversized or unparsable file all count as unparsed.
        parsed = content.exists && !content.too_large && Parse(doc, content.bytes);
        if (!parsed) {
          // Without rebuild_damaged the edit carries no bytes, and the outcome becomes kFailed.
          if (!rebuild_damaged) return edit;
          doc.SetText(kNewFile);
          if (content.exists) {
            // The damaged file is kept aside, and its salvaged items are copied into the fresh
            // template before the change is applied.
            edit.keep_old_aside = true;
            for (const DownloadListEntry& entry : Salvage(content.bytes)) AppendItem(doc, entry);
          }
        }
        // A rebuilt document is written even when the change itself edits nothing.
        changed = change(doc) || !parsed;
        if (changed) edit.bytes = FileBytes(doc.Text());
        return edit;
      });
  if (result != platform::UpdateResult::kWritten && result != platform::UpdateResult::kUnchanged)
    return Outcome::kFailed;
  if (changed) return Outcome::kChanged;
  // A file that was not parsed and not rebuilt gives kFailed.
  return parsed ? Outcome::kUnchanged : Outcome::kFailed;
}

}  // namespace

QString DownloadListEntry::FullPath() const { return JoinPath(folder, file_name); }

bool DownloadList::Open() const {
  // A parsed file always has CONFIG, so usually DownLoad is found, the callback returns false, and
  // Open returns true through kUnchanged. A missing or damaged file is rebuilt from the template.
  return Change(path_, true, [](XmlDoc& doc) {
    doc.ResetPosition();
    if (!doc.FindElement(kRoot)) return false;
    doc.EnterElement();
    if (doc.FindElement(kTasks)) return false;
    // The search for DownLoad moved the cursor inside CONFIG, so the cursor is put back on CONFIG
    // before DownLoad is added as its child.
    doc.ResetPosition();
    doc.FindElement(kRoot);
    return doc.AddChild(kTasks);
  }) != Outcome::kFailed;
}

bool DownloadList::Add(const DownloadListEntry& entry) const {
  // Adds a DownLoad element first when it is missing; the result is true only when the file was
  // written.
  return Change(path_, true, [&entry](XmlDoc& doc) {
    if (!EnterTasks(doc)) {
      doc.ResetPosition();
      if (!doc.FindElement(kRoot) || !doc.AddChild(kTasks)) return false;
    }
    AppendItem(doc, entry);
    return true;
  }) == Outcome::kChanged;
}

QList<DownloadListEntry> DownloadList::Load(bool first_instance) const {
  QFile file(path_);
  // A missing or unreadable file gives an empty list; no lock is taken, and at most kMaxFileBytes
  // are read.
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.read(kMaxFileBytes);
  QList<DownloadListEntry> entries;
  XmlDoc doc;
  if (Parse(doc, bytes)) {
    ForEachItem(doc, [&entries](XmlDoc& item) {
      entries.append(ReadItem(item));
      return true;
    });
  } else {
    // A file that does not parse still yields every item that parses on its own.
    entries = Salvage(bytes);
  }
  if (!first_instance) entries.removeIf([](const DownloadListEntry& entry) { return !entry.complete; });
  return entries;
}

bool DownloadList::SetComplete(const QString& full_path, bool complete) const {
  const QString wanted = QDir::cleanPath(full_path);
  return Change(path_, false, [&](XmlDoc& doc) {
    bool changed = false;
    ForEachItem(doc, [&](XmlDoc& item) {
      // ReadItem walks into the item, so the position is saved and restored both to reach Complete
      // and to let ForEachItem go on from this ITEM.
      const XmlDoc::Position at_item = item.SavePosition();
      if (ReadItem(item).FullPath() != wanted) return true;
      item.RestorePosition(at_item);
      item.EnterElement();
      // An item without a Complete child is left as it is, and every matching item is updated.
      if (item.FindElement(kComplete) && item.SetElementText(complete ? u"1" : u"0")) changed = true;
      item.RestorePosition(at_item);
      return true;
    });
    return changed;
  }) == Outcome::kChanged;
}

bool DownloadList::Remove(const QString& full_path) const {
  const QString wanted = QDir::cleanPath(full_path);
  return Change(path_, false, [&](XmlDoc& doc) {
    bool removed = false;
    ForEachItem(doc, [&](XmlDoc& item) {
      if (ReadItem(item).FullPath() != wanted) return true;
      // The walk stops after the first match, so at most one item is removed.
      removed = item.RemoveElement();
      return false;
    });
    return removed;
  }) == Outcome::kChanged;
}
