/*
 * Fetches a URL into a file synchronously. HttpFetchToFile checks the address, then a Fetch object
 * runs a local QEventLoop until the reply finishes or Abandon quits it early. OnHeaders accepts
 * only status 200, reports the status and length, and opens the file. TakeBytes copies the body in
 * 256 KiB chunks and reports each read. Conclude decides whether the file is whole, keeps or
 * removes it, and calls OnDone or reports the failure status.
 */
#include "downloads/HttpFetchToFile.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "downloads/FetchObserver.h"

namespace {

constexpr qint64 kChunkBytes = 256 * 1024;
constexpr qint64 kReplyBufferBytes = 4 * 1024 * 1024;
// A server that sends nothing for this long has failed the fetch.
constexpr int kStallMilliseconds = 30000;
constexpr int kFailureStatus = 500;

class Fetch {
 public:
  Fetch(const QString& path, FetchCreation creation, FetchObserver* observer)
      : file_(path), creation_(creation), observer_(observer) {}

  bool Run(const QUrl& address) {
    QNetworkRequest request(address);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("MyDownLoad"));
    // Asks for the body as stored, so its byte count can be compared with Content-Length.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setTransferTimeout(kStallMilliseconds);
    reply_ = network_.get(request);
    reply_->setReadBufferSize(kReplyBufferBytes);
    QObject::connect(reply_, &QNetworkReply::metaDataChanged, [this] { OnHeaders(); });
    QObject::connect(reply_, &QNetworkReply::readyRead, [this] { TakeBytes(); });
    QObject::connect(reply_, &QNetworkReply::finished, &loop_, &QEventLoop::quit);
    loop_.exec();
    // Aborted here, not inside the reply's own signals.
    if (failed_) reply_->abort();
    const bool ok = Conclude();
    reply_->deleteLater();
    return ok;
  }

 private:
  void OnHeaders() {
    if (began_ || failed_) return;
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0 || (status >= 300 && status < 400)) return;
    observer_->OnStatus(status);
    // Any other final status is reported and abandons the fetch before the file is opened.
    if (status != 200) return Abandon();
    bool has_length = false;
    length_ = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&has_length);
    if (!has_length) length_ = -1;
    observer_->OnBegin(reply_->url().path(), length_);
    // With kNewOnly, an existing file abandons the fetch while began_ is still false, so Conclude
    // leaves that file in place.
    if (creation_ == FetchCreation::kNewOnly && file_.exists()) return Abandon();
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) return Abandon();
    began_ = true;
    buffer_.resize(kChunkBytes);
  }

  void TakeBytes() {
    // Headers are checked here too in case data arrives first; if they are still not accepted, the
    // loop does nothing.
    if (!began_) OnHeaders();
    while (began_ && !failed_ && reply_->bytesAvailable() > 0) {
      const qint64 count = reply_->read(buffer_.data(), buffer_.size());
      if (count <= 0) return;
      const bool written = file_.write(buffer_.constData(), count) == count;
      if (written) bytes_ += count;
      // A failed write is reported with failed true and always ends the fetch; a true return from
      // the observer cancels it.
      if (observer_->OnProgress(!written, bytes_, length_) || !written) return Abandon();
    }
  }

  void Abandon() {
    failed_ = true;
    // Quitting the loop returns to Run, which aborts the reply outside its signals.
    loop_.quit();
  }

  bool Conclude() {
    // Picks up any bytes still buffered when finished ended the loop.
    if (!failed_) TakeBytes();
    const bool whole = began_ && !failed_ &&
                       (length_ >= 0 ? bytes_ == length_ : reply_->error() == QNetworkReply::NoError);
    if (file_.isOpen()) file_.close();
    if (whole) {
      observer_->OnDone();
      return true;
    }
    // Only a file this fetch opened is removed.
    if (began_) file_.remove();
    // Every failure ends with 500, after any real status reported earlier.
    observer_->OnStatus(kFailureStatus);
    return false;
  }

  QFile file_;
  FetchCreation creation_;
  FetchObserver* observer_;
  QNetworkAccessManager network_;
  QEventLoop loop_;
  QNetworkReply* reply_ = nullptr;
  QByteArray buffer_;
  qint64 length_ = -1;
  qint64 bytes_ = 0;
  bool began_ = false;
  bool failed_ = false;
};

}  // namespace

int HttpFetchToFile(const QUrl& address, const QString& path, FetchCreation creation, FetchObserver* observer) {
  // Rejected before any request, without telling the observer.
  if (!address.isValid() || (address.scheme() != u"http" && address.scheme() != u"https") || address.host().isEmpty())
    return 1;
  Fetch fetch(path, creation, observer);
  return fetch.Run(address) ? 0 : 1;
}
