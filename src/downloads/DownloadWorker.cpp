/*
 * Performs one download run on the worker thread. Run opens the file (appending to resume,
 * truncating otherwise) and sends a GET. OnHeaders checks the status and Content-Range against the
 * bytes on disk. OnData and OnFinished copy the body to the file through the RunGate, and a
 * one-second timer emits Progress. Every way out goes through End, which runs once, drops the
 * reply, emits Ended with the file's size and quits the thread. The gate's mutex lets the task
 * stop writes from its own thread.
 */
#include "downloads/DownloadWorker.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "downloads/DownloadList.h"
#include "downloads/DownloadSession.h"

namespace {

// Large reads keep the per-call cost low; the reply buffers at most a few of
// them, so a slow disk holds the sender back instead of filling memory.
constexpr qint64 kChunkBytes = 256 * 1024;
constexpr qint64 kReplyBufferBytes = 4 * 1024 * 1024;
// Extra GETs allowed when the connection fails before any headers arrive: six tries in all.
constexpr int kExtraConnectAttempts = 5;
constexpr int kReportMilliseconds = 1000;
// A connection that brings nothing for this long is given up; the run ends
// unfinished and resumable rather than showing "running" for ever.
constexpr int kStallMilliseconds = 60000;

struct ContentRange {
  qint64 first = -1;
  qint64 last = -1;
  qint64 total = -1;  // -1: "*"
};

// "bytes first-last/total"
std::optional<ContentRange> ParseContentRange(const QByteArray& value) {
  // Built once. For example, "bytes 400-999/1000" gives first 400, last 999 and total 1000.
  static const QRegularExpression pattern(QStringLiteral("^\\s*bytes\\s+(\\d+)-(\\d+)/(\\d+|\\*)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(value));
  if (!match.hasMatch()) return std::nullopt;
  ContentRange range;
  range.first = match.captured(1).toLongLong();
  range.last = match.captured(2).toLongLong();
  range.total = match.captured(3) == u"*" ? -1 : match.captured(3).toLongLong();
  // Rejects reversed ranges and ranges running past the total, such as "bytes 0-1000/1000".
  if (range.last < range.first || (range.total >= 0 && range.last >= range.total)) return std::nullopt;
  return range;
}

// Failures for which the same request is sent again; an HTTP error status is not among them.
bool IsConnectionFailure(QNetworkReply::NetworkError error) {
  return error == QNetworkReply::ConnectionRefusedError || error == QNetworkReply::HostNotFoundError ||
         error == QNetworkReply::TimeoutError || error == QNetworkReply::TemporaryNetworkFailureError ||
         error == QNetworkReply::NetworkSessionFailedError || error == QNetworkReply::UnknownNetworkError ||
         error == QNetworkReply::RemoteHostClosedError;
}

}  // namespace

void RunGate::Close() {
  QMutexLocker lock(&mutex_);
  closed_ = true;
}

void RunGate::RecordTotal(qint64 total) {
  QMutexLocker lock(&mutex_);
  total_ = total;
}

qint64 RunGate::RecordedTotal() {
  QMutexLocker lock(&mutex_);
  return total_;
}

DownloadWorker::DownloadWorker(RunSetup setup, std::shared_ptr<RunGate> gate)
    : setup_(std::move(setup)), gate_(std::move(gate)) {}

void DownloadWorker::Run() {
  // Created in Run, so on the worker thread, and parented to the worker, so the manager and its
  // replies go when the worker is deleted.
  network_ = new QNetworkAccessManager(this);
  GiveCookies(network_, setup_.request);
  ticker_ = new QTimer(this);
  connect(ticker_, &QTimer::timeout, this, &DownloadWorker::OnTick);
  buffer_.resize(kChunkBytes);

  // A redownload of a finished task first clears its complete mark in the list.
  if (setup_.mark_incomplete && !setup_.list_path.isEmpty())
    DownloadList(setup_.list_path).SetComplete(setup_.path, false);

  file_.setFileName(setup_.path);
  // Unbuffered skips QFile's own buffer, so every counted chunk has been handed to the file.
  QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
  mode |= setup_.resume ? QIODevice::Append : QIODevice::Truncate;
  if (!file_.open(mode)) {
    // errno from the failed open picks the message.
    Fail(DiskProblem(errno));
    return;
  }
  // A resume starts at the length already on disk; an empty file sends no Range header.
  start_bytes_ = setup_.resume ? file_.size() : 0;
  total_ = setup_.known_total;
  Send(start_bytes_ > 0);
  ticker_->start(kReportMilliseconds);
}

void DownloadWorker::Abort() {
  if (!ended_) End(RunEnd::kStopped);
}

void DownloadWorker::Send(bool ask_for_rest) {
  QNetworkRequest request = SessionRequest(setup_.request);
  request.setTransferTimeout(kStallMilliseconds);
  if (ask_for_rest) {
    QByteArray range = "bytes=" + QByteArray::number(start_bytes_) + '-';
    // With a known total the range is closed: 400 of 1000 sends "bytes=400-999"; otherwise it
    // sends "bytes=400-".
    if (total_ > start_bytes_) range += QByteArray::number(total_ - 1);
    request.setRawHeader("Range", range);
  }
  // Reset so a retried or restarted GET has its own headers checked.
  headers_seen_ = false;
  reply_ = network_->get(request);
  reply_->setReadBufferSize(kReplyBufferBytes);
  connect(reply_, &QNetworkReply::metaDataChanged, this, &DownloadWorker::OnHeaders);
  connect(reply_, &QNetworkReply::readyRead, this, &DownloadWorker::OnData);
  connect(reply_, &QNetworkReply::finished, this, &DownloadWorker::OnFinished);
}

void DownloadWorker::OnHeaders() {
  if (headers_seen_ || ended_) return;
  const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // metaDataChanged also fires for redirect answers, and only the final answer is judged.
  if (status == 0 || (status >= 300 && status < 400)) return;  // a redirect on its way
  headers_seen_ = true;
  const bool asked_for_rest = start_bytes_ > 0;
  // Returning 416 to a range request means the server has nothing past start_bytes_.
  if (status == 416 && asked_for_rest) {
    // Nothing left to send: the file is whole when it is as long as it was.
    if (total_ > 0 && start_bytes_ == total_)
      Finish();
    else
      Restart();
    return;
  }
  if (status < 200 || status >= 300) {
    Fail(QStringLiteral("下载失败: 服务器返回 %1").arg(status));
    return;
  }
  bool has_length = false;
  const qint64 length = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&has_length);
  if (status == 206) {
    const std::optional<ContentRange> range = ParseContentRange(reply_->rawHeader("Content-Range"));
    // The answer must start exactly at the bytes on disk, and its total must agree with a known
    // one; otherwise it is another part or another file.
    const bool fits = range && range->first == start_bytes_ &&
                      (range->total < 0 || total_ <= 0 || range->total == total_);
    if (!fits) {
      Restart();
      return;
    }
    if (range->total >= 0) total_ = range->total;
  } else {
    // The whole file, whatever was asked: the bytes on disk go.
    if (asked_for_rest && !gate_->Pass([this] { file_.resize(0); })) {
      End(RunEnd::kStopped);
      return;
    }
    start_bytes_ = 0;
    // A 200 without Content-Length leaves the total at 0, meaning unknown.
    total_ = has_length && length >= 0 ? length : 0;
  }
  // Recorded before the signal, so a task that stops now still learns the length.
  gate_->RecordTotal(total_);
  if (setup_.add_to_list && !setup_.list_path.isEmpty()) {
    DownloadList(setup_.list_path)
        .Add({setup_.request.file_name, setup_.request.folder, total_, false, setup_.request.referer,
              setup_.request.url.toString()});
    // Cleared so a restarted GET does not add the entry a second time.
    setup_.add_to_list = false;
  }
  emit HeadersKnown(setup_.run_id, total_, start_bytes_);
}

void DownloadWorker::Restart() {
  // One restart per run; a second mismatching answer fails the run.
  if (restarted_) {
    Fail(QStringLiteral("下载失败: 服务器的回应与文件不符"));
    return;
  }
  restarted_ = true;
  DropReply();
  if (!gate_->Pass([this] { file_.resize(0); })) {
    End(RunEnd::kStopped);
    return;
  }
  start_bytes_ = 0;
  run_bytes_ = 0;
  total_ = 0;
  Send(false);
}

void DownloadWorker::OnData() {
  if (!headers_seen_ || ended_) return;
  TakeBytes();
}

bool DownloadWorker::TakeBytes() {
  while (!ended_ && reply_->bytesAvailable() > 0) {
    // Reads at most one 256 KiB chunk into the reused buffer.
    const qint64 count = reply_->read(buffer_.data(), buffer_.size());
    if (count <= 0) break;
    bool written = false;
    int error_number = 0;
    // errno is read inside the gate, right after the write, before any other call can change it.
    const bool open = gate_->Pass([&] {
      written = file_.write(buffer_.constData(), count) == count;
      error_number = errno;
    });
    if (!open) {
      End(RunEnd::kStopped);
      return false;
    }
    if (!written) {
      Fail(DiskProblem(error_number));
      return false;
    }
    run_bytes_ += count;
  }
  // False tells OnFinished that End has already run.
  return !ended_;
}

void DownloadWorker::OnFinished() {
  if (ended_) return;
  const QNetworkReply::NetworkError error = reply_->error();
  if (!headers_seen_) {
    // Only before headers, when no body byte has been written; the retry again asks for the rest
    // when bytes are on disk.
    if (IsConnectionFailure(error) && connect_attempts_ < kExtraConnectAttempts) {
      ++connect_attempts_;
      DropReply();
      Send(start_bytes_ > 0);
      return;
    }
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    Fail(status > 0 ? QStringLiteral("下载失败: 服务器返回 %1").arg(status)
                    : QStringLiteral("下载失败: 无法连接服务器"));
    return;
  }
  if (!TakeBytes()) return;
  // For example, 400 bytes from before plus 600 this run against a total of 1000 is whole.
  const qint64 present = start_bytes_ + run_bytes_;
  // Only a body that reached its length is a whole file; without a length,
  // only one that ended cleanly.
  const bool whole = total_ > 0 ? present >= total_ : error == QNetworkReply::NoError;
  if (whole)
    Finish();
  else
    End(RunEnd::kUnfinished);
}

void DownloadWorker::OnTick() {
  // No reports before headers; a vanished file fails the run from here.
  if (!headers_seen_ || ended_ || !FileStillThere()) return;
  ++reports_;
  // reports_ counts this run's reports and goes to the task's Measure with the byte counts.
  emit Progress({setup_.run_id, reports_, run_bytes_, start_bytes_, total_});
}

// Bytes written after the file or its folder was removed are lost.
bool DownloadWorker::FileStillThere() {
  if (QFileInfo::exists(setup_.path)) return true;
  Fail(QFileInfo(setup_.request.folder).isDir() ? QStringLiteral("保存失败: 文件已被删除")
                                                : QStringLiteral("保存失败: 文件夹不存在"));
  return false;
}

void DownloadWorker::Finish() {
  // A file removed during the run fails the run instead of being marked complete.
  if (!FileStillThere()) return;
  DropReply();
  file_.close();
  // The list entry is marked complete before Ended is emitted.
  if (!setup_.list_path.isEmpty()) DownloadList(setup_.list_path).SetComplete(setup_.path, true);
  End(RunEnd::kFinished);
}

void DownloadWorker::End(RunEnd end, const QString& status) {
  if (ended_) return;
  ended_ = true;
  ticker_->stop();
  DropReply();
  // Taken from disk when the file never opened.
  const qint64 size = file_.isOpen() ? file_.size() : QFileInfo(setup_.path).size();
  file_.close();
  // With no known total, a finished run reports its size as the total, and any other end reports
  // 0.
  emit Ended({setup_.run_id, end, size, total_ > 0 ? total_ : (end == RunEnd::kFinished ? size : 0), status});
  // Quitting fires QThread::finished, which deletes this worker and its thread.
  thread()->quit();
}

QString DownloadWorker::DiskProblem(int error_number) const {
  if (!QFileInfo(setup_.request.folder).isDir()) return QStringLiteral("保存失败: 文件夹不存在");
  // Full-disk and quota errors share one message and permission or read-only errors another;
  // anything else shows the system's text.
  if (error_number == ENOSPC || error_number == EDQUOT) return QStringLiteral("保存失败: 磁盘空间不足");
  if (error_number == EACCES || error_number == EPERM || error_number == EROFS)
    return QStringLiteral("保存失败: 文件不可写");
  return QStringLiteral("保存失败: ") + QString::fromLocal8Bit(strerror(error_number));
}

// Aborted once its own signal is over (aborting inside one makes the reply
// report twice); a worker that ends first takes it down with its manager.
void DownloadWorker::DropReply() {
  if (!reply_) return;
  QNetworkReply* reply = std::exchange(reply_, nullptr);
  // Disconnected at once so no further signal from this reply reaches the worker.
  reply->disconnect(this);
  QMetaObject::invokeMethod(
      reply,
      [reply] {
        reply->abort();
        reply->deleteLater();
      },
      Qt::QueuedConnection);
}
