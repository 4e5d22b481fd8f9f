#include "history/HistoryStore.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include "common/AtomicFile.h"
#include "common/XmlDoc.h"
#include "history/HistoryListener.h"
#include "history/HistoryNames.h"
#include "history/HistoryWalk.h"
#include "platform/SharedFileLock.h"

using namespace history_names;
using Step = HistoryWalk::Step;

namespace {

constexpr QStringView kFileName = u"History.cache";
constexpr QStringView kEmptyFile = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><dir id=\"root\"></dir>";
constexpr QStringView kItem = u"Item";
constexpr QStringView kUrl = u"URL";
constexpr QStringView kTitle = u"Title";
constexpr QStringView kTime = u"Time";
// A large file takes seconds to load and save, and every change of another
// process comes first: the wait is long, as it happens off the user's thread.
constexpr std::chrono::minutes kLockWait{2};

HistoryEntry ReadEntry(const XmlDoc& doc, QStringView day_tag, QStringView site_tag) {
  return {doc.Attribute(kTitle), doc.Attribute(kUrl), SiteOfTag(site_tag),
          QDateTime(DateOfDayTag(day_tag), TimeOfText(doc.Attribute(kTime)))};
}

bool AddItem(XmlDoc* doc, QStringView address, QStringView title, QStringView time) {
  return doc->AddElement(kItem) && doc->SetAttribute(kUrl, address) && doc->SetAttribute(kTitle, title) &&
         doc->SetAttribute(kTime, time);
}

// Puts the cursor inside the child `tag` of the element entered, adding it
// last when missing. Expects the cursor at the entered element's start.
bool EnterOrAdd(XmlDoc* doc, QStringView tag) {
  return (doc->FindElement(tag) || doc->AddElement(tag)) && doc->EnterElement();
}

// Files the visit under its day and site: a new Item, or the new title and
// time for the Item of the same address. The entry as it now stands.
std::optional<HistoryEntry> AddVisit(XmlDoc* doc, const HistoryStore::Visit& visit) {
  const QString site = SiteOf(visit.address);
  const QString time = TimeText(visit.when.time());
  if (!HistoryWalk::EnterRoot(doc) || !EnterOrAdd(doc, DayTag(visit.when.date())) || !EnterOrAdd(doc, SiteTag(site)))
    return std::nullopt;
  bool known = false;
  while (doc->FindElement(kItem)) {
    if (doc->Attribute(kUrl) != visit.address) continue;
    known = true;
    if (!doc->SetAttribute(kTitle, visit.title) || !doc->SetAttribute(kTime, time)) return std::nullopt;
  }
  if (!known && !AddItem(doc, visit.address, visit.title, time)) return std::nullopt;
  return HistoryEntry{visit.title, visit.address, site, QDateTime(visit.when.date(), TimeOfText(time))};
}

// An item as a damaged file holds it, tags and attribute texts unchanged.
struct RawItem {
  QString day, site, url, title, time;
};

// Damage can unnest elements (an element left open gives its content to its
// parent), so each Item in document order is taken as filed under the Date
// and Domain elements seen last before it.
QList<RawItem> ReadLoose(XmlDoc* doc) {
  QList<RawItem> items;
  QString day;
  QString site;
  doc->ResetPosition();
  for (int depth = 0;;) {
    if (doc->FindElement()) {
      const QString tag = doc->TagName();
      if (tag.startsWith(u"Date")) {
        day = tag;
        site.clear();
      } else if (tag.startsWith(u"Domain")) {
        site = tag;
      } else if (tag == kItem && !day.isEmpty() && !site.isEmpty()) {
        items.append({day, site, doc->Attribute(kUrl), doc->Attribute(kTitle), doc->Attribute(kTime)});
      }
      if (doc->EnterElement()) ++depth;
    } else if (depth-- == 0 || !doc->LeaveElement()) {
      break;
    }
  }
  return items;
}

// The file text holding `items`, days and sites in the order first seen.
QString WriteLoose(const QList<RawItem>& items) {
  QStringList days;
  QHash<QString, QStringList> sites;
  QHash<QString, QString> lines;  // by day + '/' + site; a tag never holds '/'
  for (const RawItem& item : items) {
    QStringList& day_sites = sites[item.day];
    if (day_sites.isEmpty()) days.append(item.day);
    const QString key = item.day + u'/' + item.site;
    if (!lines.contains(key)) day_sites.append(item.site);
    lines[key] += QStringLiteral("<Item URL=\"%1\" Title=\"%2\" Time=\"%3\"/>\r\n")
                      .arg(XmlDoc::EscapeText(item.url, true), XmlDoc::EscapeText(item.title, true),
                           XmlDoc::EscapeText(item.time, true));
  }
  QString text = kEmptyFile.chopped(QStringView(u"</dir>").size()).toString() + QStringLiteral("\r\n");
  for (const QString& day : days) {
    text += QStringLiteral("<%1>\r\n").arg(day);
    for (const QString& site : sites[day]) {
      text += QStringLiteral("<%1>\r\n%2</%1>\r\n").arg(site, lines.value(day + u'/' + site));
    }
    text += QStringLiteral("</%1>\r\n").arg(day);
  }
  return text + QStringLiteral("</dir>");
}

// Rebuilds a damaged document from the items that could be read.
bool Salvage(XmlDoc* doc) { return doc->SetText(WriteLoose(ReadLoose(doc))); }

HistoryWalk::Step DayStep(QDate wanted, QStringView tag) {
  return wanted.isNull() || DateOfDayTag(tag) == wanted ? Step::kEnter : Step::kSkip;
}

}  // namespace

HistoryStore::HistoryStore(const QString& files_folder) : path_(QDir(files_folder).filePath(kFileName.toString())) {}

HistoryStore::Load HistoryStore::LoadInto(XmlDoc* doc) const {
  if (!QFile::exists(path_)) return Load::kMissing;
  if (doc->LoadFile(path_) && HistoryWalk::EnterRoot(doc)) return Load::kReadable;
  QFile probe(path_);
  return probe.open(QIODevice::ReadOnly) ? Load::kDamaged : Load::kFailed;
}

bool HistoryStore::Edit(XmlDoc* doc, bool create, const std::function<bool()>& edit) const {
  // Other processes of the user change the file too: it is read under the
  // lock, so no change made meanwhile is written over.
  const platform::SharedFileLock lock(path_, kLockWait);
  if (!lock.IsHeld()) return false;
  const Load load = LoadInto(doc);
  bool opened = load == Load::kReadable;
  if (load == Load::kMissing) opened = create && doc->SetText(kEmptyFile.toString());
  if (load == Load::kDamaged) opened = Salvage(doc);
  if (!opened || !edit()) return false;
  // What could not be read stays beside the rewritten file.
  if (load == Load::kDamaged && !KeepFileAside(path_)) return false;
  return doc->SaveFile(path_);
}

bool HistoryStore::AddHistory(const QString& title, const QString& address, const QDateTime& when) {
  return AddVisits({{title, address, when}});
}

bool HistoryStore::AddVisits(const QList<Visit>& visits) {
  if (std::all_of(visits.begin(), visits.end(), [](const Visit& visit) { return visit.address.isEmpty(); }))
    return false;
  QList<HistoryEntry> added;
  XmlDoc doc;
  const bool saved = Edit(&doc, true, [&] {
    for (const Visit& visit : visits) {
      if (visit.address.isEmpty()) continue;
      std::optional<HistoryEntry> entry = AddVisit(&doc, visit);
      if (!entry) return false;
      added.append(std::move(*entry));
    }
    return !added.isEmpty();
  });
  if (!saved) return false;
  if (listener_) {
    for (const HistoryEntry& entry : added) listener_->HistoryChanged(entry);
  }
  return true;
}

QList<HistoryEntry> HistoryStore::Entries() const {
  QList<HistoryEntry> entries;
  XmlDoc doc;
  const Load load = LoadInto(&doc);
  if (load == Load::kMissing || load == Load::kFailed || (load == Load::kDamaged && !Salvage(&doc))) return entries;
  HistoryWalk walk;
  walk.item = [&](const XmlDoc& d, QStringView day, QStringView site) {
    entries.append(ReadEntry(d, day, site));
    return Step::kSkip;
  };
  walk.Run(&doc);
  return entries;
}

QList<HistoryEntry> HistoryStore::Search(const QString& keyword, SearchMode mode) const {
  QList<HistoryEntry> found;
  QSet<QString> seen;
  for (HistoryEntry& entry : Entries()) {
    const bool matches = entry.title.contains(keyword) ||
                         (mode == SearchMode::kTitleOrAddress && entry.address.contains(keyword));
    if (!matches || seen.contains(entry.address)) continue;
    seen.insert(entry.address);
    found.append(std::move(entry));
  }
  return found;
}

bool HistoryStore::DeleteItem(const QString& address, const QString& site, QDate day) {
  HistoryWalk walk;
  walk.day = [&](QStringView tag) { return DayStep(day, tag); };
  walk.site = [&](QStringView tag) { return site.isEmpty() || SiteOfTag(tag) == site ? Step::kEnter : Step::kSkip; };
  walk.item = [&](const XmlDoc& doc, QStringView, QStringView) {
    return doc.Attribute(kUrl) == address ? Step::kRemove : Step::kSkip;
  };
  return Remove(walk);
}

bool HistoryStore::DeleteSite(const QString& site, QDate day) {
  HistoryWalk walk;
  walk.day = [&](QStringView tag) { return DayStep(day, tag); };
  walk.site = [&](QStringView tag) { return SiteOfTag(tag) == site ? Step::kRemove : Step::kSkip; };
  return Remove(walk);
}

bool HistoryStore::DeleteDays(const std::function<bool(QDate)>& selects) {
  HistoryWalk walk;
  walk.day = [&](QStringView tag) { return selects(DateOfDayTag(tag)) ? Step::kRemove : Step::kSkip; };
  return Remove(walk);
}

bool HistoryStore::Remove(const HistoryWalk& walk) {
  XmlDoc doc;
  QStringList removed;
  if (!Edit(&doc, false, [&] { return walk.Run(&doc, &removed); })) return false;
  if (listener_) TellRemoved(&doc, removed);
  return true;
}

// For each removed address: its latest visit left in the file, or that none is.
void HistoryStore::TellRemoved(XmlDoc* doc, const QStringList& removed) const {
  QHash<QString, std::optional<HistoryEntry>> latest;
  for (const QString& address : removed) latest.insert(address, std::nullopt);
  HistoryWalk walk;
  walk.item = [&](const XmlDoc& d, QStringView day, QStringView site) {
    const auto found = latest.find(d.Attribute(kUrl));
    if (found != latest.end()) {
      HistoryEntry entry = ReadEntry(d, day, site);
      if (!*found || entry.visited >= (*found)->visited) *found = std::move(entry);
    }
    return Step::kSkip;
  };
  walk.Run(doc);
  for (auto it = latest.cbegin(); it != latest.cend(); ++it) {
    if (*it) {
      listener_->HistoryChanged(**it);
    } else {
      listener_->HistoryGone(it.key());
    }
  }
}
