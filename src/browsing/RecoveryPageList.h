#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "history/RecentPage.h"

// The list of the recovery page ("mnu:last"): one line per page with a
// checked box "idbox_<i>" and a link "idUrl_<i>" to the page, which the
// program writes into the page's element "urlList" and reads back when the
// user opens the chosen pages.
class RecoveryPageList {
 public:
  static inline const QString kListId = QStringLiteral("urlList");
  static inline const QString kBoxPrefix = QStringLiteral("idbox_");
  static inline const QString kLinkPrefix = QStringLiteral("idUrl_");
  static inline const QString kAutoCloseId = QStringLiteral("autoClose");
  static inline const QString kOpenSelectedId = QStringLiteral("OpenSelect");

  // The pages the list offers, in order: those with a web address (a stored
  // "javascript:" address must not become a link in our page). Line i of
  // the list is entry i.
  static QList<RecentPage> Offered(const QList<RecentPage>& pages);

  // "<ul>", one "<li>…</li>\r\n" per offered page, "</ul>". Titles and
  // addresses are written as text, the address under the title; a page
  // without a title shows its address once, as its title.
  static QString Html(const QList<RecentPage>& pages);

  // The line index of a box id ("idbox_3" gives 3); nothing for other ids.
  static std::optional<int> IndexOfBox(const QString& box_id);
};
