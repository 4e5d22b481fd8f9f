/*
 * Keeps the short lists of Recent.ini, one section each. Reads go straight through ini_. Every
 * change goes through Update, which hands a callback the file's content as it is under the lock
 * and replaces the file once. Steps that read before they write, such as trimming the visited list
 * or merging keywords, therefore build on other processes' latest changes. Page lines pass through
 * the recentline helpers, which store each address as a key.
 */
#include "history/RecentStore.h"

#include <QDir>
#include <QSet>

#include <algorithm>

#include "history/RecentLine.h"
#include "platform/LockedFileUpdate.h"

namespace {

const QString kFileName = QStringLiteral("Recent.ini");
const QString kVisited = QStringLiteral("URL");
const QString kKeywords = QStringLiteral("KEYWORD");
const QString kClosed = QStringLiteral("Histroy");
const QString kOpenAtExit = QStringLiteral("CloseURL");
const QString kLastVisited = QStringLiteral("HistoryLast8");
const QString kInstall = QStringLiteral("Installname");
const QString kInstallName = QStringLiteral("name");

// The text before the first "=", or the whole line.
QString KeyOf(QStringView line) { return line.left(line.indexOf(u'=')).toString(); }

}  // namespace

RecentStore::RecentStore(const QString& files_folder)
    : ini_(QDir(files_folder).filePath(kFileName)) {}

bool RecentStore::AddVisitedPage(const RecentPage& page) {
  // A rejected page returns false without opening the file.
  if (page.address.isEmpty() || page.title.isEmpty() || page.address == u"about:blank")
    return false;
  return Update([&page](IniFile& ini) {
    const QStringList lines = ini.ReadSection(kVisited);
    // Only the first line, the oldest, is removed. Its key is taken as stored, so it needs no
    // conversion back.
    if (lines.size() >= kMaxVisitedPages) ini.DeleteKey(kVisited, KeyOf(lines.first()));
    const QString key = recentline::StoredAddress(page.address);
    // Deleting the key before writing it is what lets an address that is already listed leave its
    // old place.
    ini.DeleteKey(kVisited, key);
    ini.WriteString(kVisited, key, page.title);
  });
}

QList<RecentPage> RecentStore::VisitedPages() const {
  QList<RecentPage> pages = ReadPages(ini_, kVisited, kMaxVisitedPages);
  if (pages.isEmpty()) return {kNavigationSite};
  // The file keeps the oldest first, so reversing gives newest first.
  std::reverse(pages.begin(), pages.end());
  return pages;
}

QStringList RecentStore::Keywords() const { return KeywordsIn(ini_); }

QStringList RecentStore::KeywordsIn(const IniFile& ini) {
  QStringList keywords;
  for (const QString& line : ini.ReadSection(kKeywords)) {
    // The cap counts kept keywords; lines with an empty key are skipped without counting.
    if (keywords.size() == kMaxKeywords) break;
    const QString keyword = KeyOf(line);
    if (!keyword.isEmpty()) keywords.append(keyword);
  }
  return keywords;
}

bool RecentStore::WriteKeywords(const QStringList& keywords) {
  // The stored list is ignored; the only gain is the de-duplication that UpdateKeywords applies.
  return UpdateKeywords([&keywords](const QStringList&) { return keywords; });
}

bool RecentStore::UpdateKeywords(const std::function<QStringList(const QStringList& stored)>& change) {
  return Update([&change](IniFile& ini) {
    QStringList lines;
    QSet<QString> seen;
    for (const QString& keyword : change(KeywordsIn(ini))) {
      // Duplicates are compared case-folded, so "News" followed by "news" keeps only "News".
      if (seen.contains(keyword.toCaseFolded())) continue;
      seen.insert(keyword.toCaseFolded());
      // Each keyword becomes a key with an empty value, and the whole section is rewritten.
      lines.append(keyword + u'=');
    }
    ini.WriteSection(kKeywords, lines);
  });
}

bool RecentStore::ClearKeywords() {
  return Update([](IniFile& ini) { ini.DeleteSection(kKeywords); });
}

ClosedPages RecentStore::ReadClosedPages() const {
  return ClosedPages::FromSectionLines(ini_.ReadSection(kClosed));
}

bool RecentStore::UpdateClosedPages(const std::function<void(ClosedPages& stored)>& change) {
  return Update([&change](IniFile& ini) {
    ClosedPages pages = ClosedPages::FromSectionLines(ini.ReadSection(kClosed));
    change(pages);
    ini.WriteSection(kClosed, pages.SectionLines());
  });
}

bool RecentStore::WriteOpenPagesAtExit(const QStringList& addresses) {
  QStringList lines;
  // Stored as key-only lines, which FromLine later reads back as addresses without a title.
  for (const QString& address : addresses) lines.append(recentline::StoredAddress(address));
  return Update([&lines](IniFile& ini) { ini.WriteSection(kOpenAtExit, lines); });
}

QStringList RecentStore::TakeOpenPagesAtExit() {
  QStringList addresses;
  // Read and removed in one change: of two processes starting at once, only one gets them.
  Update([&addresses](IniFile& ini) {
    for (const RecentPage& page : ReadPages(ini, kOpenAtExit, IniFile::kSectionBufferChars))
      addresses.append(page.address);
    ini.DeleteSection(kOpenAtExit);
  });
  // The update's result is not checked; if the callback never ran, the list is empty.
  return addresses;
}

QStringList RecentStore::ReadLastVisited() const { return ini_.ReadSection(kLastVisited); }

bool RecentStore::WriteLastVisited(const QStringList& lines) {
  return Update([&lines](IniFile& ini) { ini.WriteSection(kLastVisited, lines); });
}

QString RecentStore::ReadInstallName() const { return ini_.ReadString(kInstall, kInstallName); }

bool RecentStore::WriteInstallName(const QString& name) {
  return Update([&name](IniFile& ini) { ini.WriteString(kInstall, kInstallName, name); });
}

bool RecentStore::DeleteInstallName() {
  return Update([](IniFile& ini) { ini.DeleteSection(kInstall); });
}

bool RecentStore::Update(const std::function<void(IniFile&)>& edit) {
  // The helper gets only Path(), so the IniFile that edits run on is not ini_.
  return platform::UpdateIniFileLocked(Path(), edit);
}

// The first `limit` lines; lines without an address are skipped.
QList<RecentPage> RecentStore::ReadPages(const IniFile& ini, const QString& section, qsizetype limit) {
  QList<RecentPage> pages;
  // The limit cuts lines before filtering, so skipped lines without an address still count toward
  // it.
  for (const QString& line : ini.ReadSection(section).mid(0, limit)) {
    RecentPage page = recentline::FromLine(line);
    if (!page.address.isEmpty()) pages.append(std::move(page));
  }
  return pages;
}
