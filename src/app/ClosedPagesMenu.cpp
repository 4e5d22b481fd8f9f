/*
 * Rebuilds a menu from a newest-first list of closed pages: one action per page, then a clear
 * item. Each action's data is an identifier that maps back to the list index.
 */
#include "app/ClosedPagesMenu.h"

#include <QApplication>
#include <QMenu>
#include <QStyle>

#include "browsing/SiteIcon.h"
#include "browsing/UntrustedText.h"

namespace closed_pages_menu {

namespace {

// Titles are cut to 60 characters before being escaped for the menu.
constexpr int kMaxTitleChars = 60;

}  // namespace

void Fill(QMenu* menu, const QList<RecentPage>& newest_first, const QString& files_folder) {
  // Cleared first so that repeated fills do not stack items.
  menu->clear();
  const QIcon page_icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
  for (qsizetype i = 0; i < newest_first.size(); ++i) {
    const RecentPage& page = newest_first[i];
    // When the site has no icon, the standard file icon is used.
    const QIcon site = site_icon::Load(files_folder, page.address);
    QAction* action =
        menu->addAction(site.isNull() ? page_icon : site, untrusted_text::ForMenu(page.title.left(kMaxTitleChars)));
    action->setToolTip(untrusted_text::ForToolTip(page.address));
    // Example: the third page (i = 2) carries 12. Page identifiers start at 10, so they never meet
    // kClear.
    action->setData(kFirstPage + static_cast<int>(i));
  }
  if (!newest_first.isEmpty()) menu->addSeparator();
  QAction* clear = menu->addAction(QStringLiteral("清空列表"));
  clear->setData(kClear);
  // With an empty list, the menu holds only the disabled clear item.
  clear->setEnabled(!newest_first.isEmpty());
}

}  // namespace closed_pages_menu
