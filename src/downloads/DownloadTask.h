#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>

#include "downloads/DownloadRequest.h"
#include "downloads/DownloadStatus.h"

class DownloadActivity;
class DownloadWorker;
class QThread;
class RunGate;
struct DownloadListEntry;
struct RunResult;
struct RunReport;

// One user-visible download. Lives on the user-interface thread; each run
// (start or resume) goes to a worker thread of its own, which reports back by
// queued signals, so nothing here blocks on the network. A run resumes from
// the bytes on disk when the task ran before and the file's length is known;
// the server's answer decides whether those bytes are kept.
class DownloadTask : public QObject {
  Q_OBJECT

 public:
  // A new task, paused until Start. `list_path`: DownLoad.xml (empty: none),
  // which the first run adds the task to and the finish marks complete.
  DownloadTask(DownloadRequest request, QString list_path, DownloadActivity* activity = nullptr,
               QObject* parent = nullptr);
  // A task as DownLoad.xml kept it: paused, or complete; an unfinished one
  // resumes from the bytes on disk when started.
  static DownloadTask* FromList(const DownloadListEntry& entry, const QString& list_path,
                                DownloadActivity* activity = nullptr, QObject* parent = nullptr);
  ~DownloadTask() override;

  void Start();
  // Ends the current run: the request is aborted and no byte is written to
  // the file once this returns; waits up to `limit` for the worker to end.
  void Stop(std::chrono::milliseconds limit);
  // Pauses a running task (Stop with a second) or starts a paused one.
  void TogglePause();
  // Deletes the file and downloads it again from zero.
  void Redownload();

  const DownloadRequest& Request() const { return request_; }
  QString FullPath() const;
  bool IsCompleted() const { return completed_; }
  bool IsPaused() const { return paused_; }
  bool IsActive() const { return !completed_ && !paused_; }
  bool IsRunning() const { return !worker_thread_.isNull(); }
  int Percent() const { return meter_.percent; }
  qint64 TotalLength() const { return total_; }
  qint64 Received() const { return meter_.received; }
  const QString& StatusLine() const { return status_; }
  // Open the file when it completes (the window does the opening).
  bool OpenWhenDone() const { return open_when_done_; }
  void SetOpenWhenDone(bool open) { open_when_done_ = open; }

 signals:
  // The status line, the percent or the state changed.
  void Changed();
  // The whole file is on disk.
  void Finished();

 private:
  void Launch(bool resume, bool mark_incomplete);
  void EndRun(std::chrono::milliseconds limit);
  void OnHeaders(int run_id, qint64 total, qint64 start_bytes);
  void OnProgress(const RunReport& report);
  void OnEnded(const RunResult& result);
  void FinishTask(qint64 size);
  void Show(qint64 received);
  void SetActivity();

  DownloadRequest request_;
  QString list_path_;
  QPointer<DownloadActivity> activity_;
  bool completed_ = false;
  bool paused_ = true;
  bool started_before_ = false;
  bool listed_ = false;
  bool open_when_done_ = false;
  bool kilobytes_ = false;
  qint64 total_ = -1;
  download_status::Meter meter_;
  QString status_;
  int run_id_ = 0;
  bool run_adds_to_list_ = false;
  std::shared_ptr<RunGate> gate_;
  QPointer<QThread> worker_thread_;
  QPointer<DownloadWorker> worker_;
};
