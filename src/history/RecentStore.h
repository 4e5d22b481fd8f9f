#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "common/IniFile.h"
#include "history/ClosedPages.h"
#include "history/RecentPage.h"

// Recent.ini in the files folder: the short lists kept from one run to the
// next. Every call reads or rewrites the file; nothing is cached. Every
// change holds the user's lock of the file from its read to its replace, so
// processes sharing the file lose none of each other's changes.
class RecentStore {
 public:
  static constexpr qsizetype kMaxVisitedPages = 30;
  static constexpr qsizetype kMaxKeywords = 20;
  // Offered when no page was visited yet.
  inline static const RecentPage kNavigationSite{QStringLiteral("http://nav.vellobr.com/"),
                                                 QStringLiteral("Vello网址导航")};

  explicit RecentStore(const QString& files_folder);

  const QString& Path() const { return ini_.Path(); }

  // "URL": visited pages, oldest first in the file. Nothing for an empty
  // address or title or for "about:blank"; callers skip it in private
  // browsing. A full list loses its oldest line; an address already listed
  // moves to the end.
  bool AddVisitedPage(const RecentPage& page);
  // Newest first, at most kMaxVisitedPages; kNavigationSite alone when empty.
  QList<RecentPage> VisitedPages() const;

  // "KEYWORD": keywords as keys with empty values, in the order given.
  QStringList Keywords() const;
  // A keyword given twice (in any case) is kept once, at its first place.
  bool WriteKeywords(const QStringList& keywords);
  // Writes what `change` makes of the keywords stored at that moment.
  bool UpdateKeywords(const std::function<QStringList(const QStringList& stored)>& change);
  bool ClearKeywords();

  // "Histroy": the closed pages, read at start and changed at exit; `change`
  // gets the list as stored at that moment.
  ClosedPages ReadClosedPages() const;
  bool UpdateClosedPages(const std::function<void(ClosedPages& stored)>& change);

  // "CloseURL": the pages open at the last exit; an empty list removes them.
  bool WriteOpenPagesAtExit(const QStringList& addresses);
  // Reads and removes them at once.
  QStringList TakeOpenPagesAtExit();

  // "HistoryLast8": the start page's lines, stored as given.
  QStringList ReadLastVisited() const;
  bool WriteLastVisited(const QStringList& lines);

  // "Installname", key "name": left by the installer, taken over once.
  QString ReadInstallName() const;
  bool WriteInstallName(const QString& name);
  bool DeleteInstallName();

 private:
  static QList<RecentPage> ReadPages(const IniFile& ini, const QString& section, qsizetype limit);
  static QStringList KeywordsIn(const IniFile& ini);
  // Runs `edit` on the file as it is under the lock and replaces it once.
  bool Update(const std::function<void(IniFile&)>& edit);

  IniFile ini_;
};
