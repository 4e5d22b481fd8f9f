#pragma once

class QNetworkAccessManager;
class QNetworkRequest;
struct DownloadRequest;

// The page's session as a download carries it: the cookies go into the
// access manager's jar (so redirects get theirs too), the referring page
// and user agent into the request, which also follows redirects, skips the
// cache and asks for the file's own bytes (no content coding).
void GiveCookies(QNetworkAccessManager* network, const DownloadRequest& download);
QNetworkRequest SessionRequest(const DownloadRequest& download);
