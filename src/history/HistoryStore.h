#pragma once

#include <functional>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include "history/HistoryEntry.h"

class HistoryListener;
class HistoryWalk;
class XmlDoc;

// The one owner of History.cache: visits by day ("Date2011-5-3"), then by
// site ("Domain" + site), then one Item (URL, Title, Time) per address. Every
// operation loads the file, edits it and saves it; nothing is kept between
// operations; each change holds the user's lock of the file from load to
// save, so processes sharing it lose none of each other's visits. A damaged
// file is read as far as it can be, and the first write keeps it aside
// (History.cache.bad) and rewrites it from what was readable.
class HistoryStore {
 public:
  enum class SearchMode { kTitle, kTitleOrAddress };

  struct Visit {
    QString title;
    QString address;
    QDateTime when;
  };

  explicit HistoryStore(const QString& files_folder);

  QString FilePath() const { return path_; }
  // Told after every saved change; may be null.
  void SetListener(HistoryListener* listener) { listener_ = listener; }

  // Records a finished page load at `when`. Whether the BrowserTrace option
  // allows recording is the caller's check: this always records. False for
  // an empty address or when the file cannot be read or saved.
  bool AddHistory(const QString& title, const QString& address,
                  const QDateTime& when = QDateTime::currentDateTime());
  // The same for many visits in order, with one load and one save. Visits
  // without an address are passed over; false when none is left.
  bool AddVisits(const QList<Visit>& visits);

  // Every readable visit in file order.
  QList<HistoryEntry> Entries() const;
  // Visits whose title (kTitle) or title or address (kTitleOrAddress)
  // contains `keyword`, case-sensitive; the first visit of each address only.
  QList<HistoryEntry> Search(const QString& keyword, SearchMode mode) const;

  // Deletes return true when something was removed and saved. An empty site
  // or null day stands for every site or day.
  bool DeleteItem(const QString& address, const QString& site = {}, QDate day = {});
  bool DeleteSite(const QString& site, QDate day = {});
  bool DeleteDays(const std::function<bool(QDate)>& selects);

 private:
  enum class Load { kMissing, kReadable, kDamaged, kFailed };
  Load LoadInto(XmlDoc* doc) const;
  // Loads the file into `doc`, runs `edit` and saves the result when `edit`
  // succeeds. Without a file, `create` starts from an empty one.
  bool Edit(XmlDoc* doc, bool create, const std::function<bool()>& edit) const;
  bool Remove(const HistoryWalk& walk);
  void TellRemoved(XmlDoc* doc, const QStringList& removed) const;

  QString path_;
  HistoryListener* listener_ = nullptr;
};
