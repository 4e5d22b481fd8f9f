/*
 * Builds the recovery page's HTML list from the recent pages and maps a box id back to its line.
 * Offered keeps only http and https addresses that have a host. Html numbers the lines by their
 * index in that filtered list, so for the same input the index that IndexOfBox gets from an id
 * Html wrote is an index into Offered(pages).
 */
#include "browsing/RecoveryPageList.h"

#include <QUrl>

namespace {

bool IsWebAddress(const QString& address) {
  const QUrl url(address);
  return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"http" || url.scheme() == u"https");
}

}  // namespace

QList<RecentPage> RecoveryPageList::Offered(const QList<RecentPage>& pages) {
  QList<RecentPage> offered;
  for (const RecentPage& page : pages) {
    if (IsWebAddress(page.address)) offered.append(page);
  }
  return offered;
}

QString RecoveryPageList::Html(const QList<RecentPage>& pages) {
  QString html = QStringLiteral("<ul>");
  const QList<RecentPage> offered = Offered(pages);
  for (qsizetype index = 0; index < offered.size(); ++index) {
    const RecentPage& page = offered[index];
    const QString address = page.address.toHtmlEscaped();
    // A title made only of blanks counts as missing, so the link text is the escaped address.
    const bool untitled = page.title.trimmed().isEmpty();
    // Pages with the same title differ by the address under it.
    const QString address_line =
        untitled ? QString() : QStringLiteral("<span class=\"rec-url\">%1</span>").arg(address);
    html += QStringLiteral(
                "<li><input type=\"checkbox\" checked value=\"\" id=\"%1%2\"><span class=\"rec-page\">"
                "<a href=\"%3\" id=\"%4%2\" title=\"%3\">%5</a>%6</span></li>\r\n")
                .arg(kBoxPrefix, QString::number(index), address, kLinkPrefix,
                     untitled ? address : page.title.toHtmlEscaped(), address_line);
  }
  return html + QStringLiteral("</ul>");
}

std::optional<int> RecoveryPageList::IndexOfBox(const QString& box_id) {
  if (!box_id.startsWith(kBoxPrefix)) return std::nullopt;
  bool ok = false;
  const int index = QStringView(box_id).mid(kBoxPrefix.size()).toInt(&ok);
  if (!ok || index < 0) return std::nullopt;
  return index;
}
