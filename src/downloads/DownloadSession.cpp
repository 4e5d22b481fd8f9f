/*
 * Builds the network side of a download from a DownloadRequest: a fresh cookie jar owned by the
 * access manager, and the request with its headers and attributes.
 */
#include "downloads/DownloadSession.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkRequest>

#include "downloads/DownloadRequest.h"

void GiveCookies(QNetworkAccessManager* network, const DownloadRequest& download) {
  auto* jar = new QNetworkCookieJar(network);
  for (QNetworkCookie cookie : download.cookies) {
    // Cookies without a domain or a path are scoped to the download's host and to the whole site.
    if (cookie.domain().isEmpty()) cookie.setDomain(download.url.host());
    if (cookie.path().isEmpty()) cookie.setPath(QStringLiteral("/"));
    jar->insertCookie(cookie);
  }
  network->setCookieJar(jar);
}

QNetworkRequest SessionRequest(const DownloadRequest& download) {
  QNetworkRequest request(download.url);
  // Follows redirects, except from HTTPS to HTTP.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  // Asks for no content coding, so the lengths in the headers match the bytes saved.
  request.setRawHeader("Accept-Encoding", "identity");
  if (!download.referer.isEmpty()) request.setRawHeader("Referer", download.referer.toUtf8());
  if (!download.user_agent.isEmpty()) request.setHeader(QNetworkRequest::UserAgentHeader, download.user_agent);
  return request;
}
