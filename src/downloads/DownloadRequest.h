#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkCookie>
#include <QString>
#include <QUrl>

// Everything a download task needs from whoever starts it: the address, the
// page's session (referring page, cookies, user agent) and where the file goes.
struct DownloadRequest {
  QUrl url;
  QString referer;                  // empty: no Referer header
  QList<QNetworkCookie> cookies;    // sent where they apply, redirects included
  QByteArray user_agent;            // empty: the client's own
  QString folder;
  QString file_name;                // a plain name, already made safe
};
