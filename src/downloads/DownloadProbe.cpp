/*
 * Sends one GET with the download's session and records the status, type, length and disposition
 * from the first headers that are not a redirect, then aborts the reply. A single-shot timer ends
 * the wait when the headers are late. Finish is the one exit for headers, the end of the reply and
 * the timeout.
 */
#include "downloads/DownloadProbe.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "downloads/DownloadFileName.h"
#include "downloads/DownloadSession.h"

// Also matches "text/html; charset=...", in any case.
bool ProbeResult::IsPage() const { return content_type.trimmed().toLower().startsWith("text/html"); }

QString ProbeResult::SuggestedName(const QUrl& address) const {
  QString name = download_name::NameFromContentDisposition(content_disposition);
  if (name.isEmpty()) name = download_name::NameFromAddress(address.toString(QUrl::FullyEncoded));
  return download_name::SafeBaseName(name).name;
}

DownloadProbe::DownloadProbe(QObject* parent) : QObject(parent) {
  limit_.setSingleShot(true);
  connect(&limit_, &QTimer::timeout, this, &DownloadProbe::Finish);
}

DownloadProbe::~DownloadProbe() {
  if (reply_) reply_->abort();
}

void DownloadProbe::Start(const DownloadRequest& request) {
  network_ = new QNetworkAccessManager(this);
  GiveCookies(network_, request);
  reply_ = network_->get(SessionRequest(request));
  connect(reply_, &QNetworkReply::metaDataChanged, this, &DownloadProbe::OnHeaders);
  connect(reply_, &QNetworkReply::finished, this, &DownloadProbe::Finish);
  limit_.start(kLimitMilliseconds);
}

void DownloadProbe::OnHeaders() {
  const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // Status 0 means there is no HTTP status yet, and 3xx headers belong to a redirect being
  // followed, so the probe keeps waiting.
  if (status == 0 || (status >= 300 && status < 400)) return;
  result_.answered = true;
  result_.status = status;
  result_.content_type = reply_->rawHeader("Content-Type");
  result_.content_disposition = reply_->rawHeader("Content-Disposition");
  bool has_length = false;
  const qint64 length = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&has_length);
  result_.length = has_length ? length : -1;
  Finish();
}

void DownloadProbe::Finish() {
  // done_ lets only the first of the timer, the finished signal and OnHeaders emit Done; after a
  // timeout answered stays false.
  if (done_) return;
  done_ = true;
  limit_.stop();
  // The body is the download's business, not the probe's.
  reply_->disconnect(this);
  reply_->abort();
  reply_->deleteLater();
  reply_ = nullptr;
  emit Done(result_);
}
