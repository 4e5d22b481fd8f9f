#pragma once

#include <QList>
#include <QString>

#include "history/RecentPage.h"

class QMenu;

// The drop-down of recently closed pages: newest first, each with its site
// icon, and an item that clears the list.
namespace closed_pages_menu {

// Item identifiers: the page at newest-first index i carries kFirstPage + i.
inline constexpr int kClear = 1;
inline constexpr int kFirstPage = 10;

void Fill(QMenu* menu, const QList<RecentPage>& newest_first, const QString& files_folder);

}  // namespace closed_pages_menu
