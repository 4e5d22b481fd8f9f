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
    const QString title = (page.title.trimmed().isEmpty() ? page.address : page.title).toHtmlEscaped();
    html += QStringLiteral(
                "<li><input type=\"checkbox\" checked value=\"\" id=\"%1%2\">"
                "<a href=\"%3\" id=\"%4%2\" title=\"%3\">%5</a></li>\r\n")
                .arg(kBoxPrefix, QString::number(index), address, kLinkPrefix, title);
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
