#pragma once

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QObject>
#include <QString>
#include <memory>

#include "downloads/DownloadRequest.h"

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Shared by a task and the worker of its run. Once the task closes it, the
// worker writes nothing more to the file, whatever it was doing. It also
// holds the file's length as the run learned it, so a task stopped before
// the run's signals arrived still knows it (and resumes rather than
// starting again).
class RunGate {
 public:
  void Close();
  void RecordTotal(qint64 total);
  // -1 until the run learned it.
  qint64 RecordedTotal();
  // Runs `write` unless the gate is closed; false when closed.
  template <typename Write>
  bool Pass(Write write) {
    QMutexLocker lock(&mutex_);
    if (closed_) return false;
    write();
    return true;
  }

 private:
  QMutex mutex_;
  bool closed_ = false;
  qint64 total_ = -1;
};

struct RunSetup {
  int run_id = 0;
  DownloadRequest request;
  QString path;
  bool resume = false;         // keep the bytes present and ask for the rest
  qint64 known_total = 0;      // the whole file's length, 0 when not known
  QString list_path;           // DownLoad.xml; empty: none
  bool add_to_list = false;    // the task is not in the list yet
  bool mark_incomplete = false;
};

// What a run reports about once a second.
struct RunReport {
  int run_id = 0;
  int reports = 0;
  qint64 run_bytes = 0;
  qint64 start_bytes = 0;
  qint64 total = 0;
};

enum class RunEnd { kFinished, kUnfinished, kFailed, kStopped };

struct RunResult {
  int run_id = 0;
  RunEnd end = RunEnd::kStopped;
  qint64 size = 0;   // bytes of the file when the run ended
  qint64 total = 0;
  QString status;    // what went wrong (kFailed)
};

// One run of a download on a thread of its own, which owns the network
// access manager: one GET (a second one only when the server answered a
// range request with something else than the rest of the same file), the
// body written in large chunks as it arrives, a report per second. All its
// slots run on the worker thread; it ends the thread when the run ends.
class DownloadWorker : public QObject {
  Q_OBJECT

 public:
  DownloadWorker(RunSetup setup, std::shared_ptr<RunGate> gate);

  void Run();
  void Abort();

 signals:
  void HeadersKnown(int run_id, qint64 total, qint64 start_bytes);
  void Progress(const RunReport& report);
  void Ended(const RunResult& result);

 private:
  void Send(bool ask_for_rest);
  void OnHeaders();
  void OnData();
  void OnFinished();
  void OnTick();
  void Restart();
  bool TakeBytes();
  bool FileStillThere();
  void Finish();
  void End(RunEnd end, const QString& status = {});
  void Fail(const QString& status) { End(RunEnd::kFailed, status); }
  QString DiskProblem(int error_number) const;
  void DropReply();

  RunSetup setup_;
  std::shared_ptr<RunGate> gate_;
  QNetworkAccessManager* network_ = nullptr;
  QNetworkReply* reply_ = nullptr;
  QTimer* ticker_ = nullptr;
  QFile file_;
  QByteArray buffer_;
  qint64 start_bytes_ = 0;
  qint64 run_bytes_ = 0;
  qint64 total_ = 0;
  int reports_ = 0;
  int connect_attempts_ = 0;
  bool headers_seen_ = false;
  bool restarted_ = false;
  bool ended_ = false;
};
