/*
 * Drives one download from the interface thread. Start and Redownload call Launch, which gives a
 * RunSetup and a fresh RunGate to a DownloadWorker on a new thread. The worker's queued
 * HeadersKnown, Progress and Ended signals then update total_, meter_ and status_. Each run gets a
 * new run_id_, and EndRun bumps it again, so a stopped run's late signals fail the id check and
 * are dropped. SetActivity tells DownloadActivity whether the task is both active and has a live
 * worker.
 */
#include "downloads/DownloadTask.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "downloads/DownloadActivity.h"
#include "downloads/DownloadList.h"
#include "downloads/DownloadWorker.h"

using namespace std::chrono_literals;

namespace {
// How long pausing or redownloading waits for the worker thread before going on without it.
constexpr std::chrono::milliseconds kPauseWait = 1000ms;
}

DownloadTask::DownloadTask(DownloadRequest request, QString list_path, DownloadActivity* activity, QObject* parent)
    : QObject(parent), request_(std::move(request)), list_path_(std::move(list_path)), activity_(activity) {
  // total_ is still -1 here, so Show measures against a total of 0.
  Show(0);
}

DownloadTask* DownloadTask::FromList(const DownloadListEntry& entry, const QString& list_path,
                                     DownloadActivity* activity, QObject* parent) {
  DownloadRequest request;
  request.url = QUrl(entry.url);
  request.referer = entry.referer;
  request.folder = entry.folder;
  request.file_name = entry.file_name;
  auto* task = new DownloadTask(std::move(request), list_path, activity, parent);
  // listed_ keeps later runs from adding the entry again, and started_before_ lets Start try to
  // resume.
  task->listed_ = true;
  task->started_before_ = true;
  task->total_ = entry.size;
  if (entry.complete) {
    task->completed_ = true;
    task->paused_ = false;
    task->meter_.percent = 100;
    task->meter_.received = entry.size;
    task->status_ = download_status::CompleteLine(entry.size);
  } else {
    // The bytes already on disk count as received; a missing file gives 0.
    task->Show(QFileInfo(task->FullPath()).size());
  }
  return task;
}

// Nobody waits for the worker, and nobody hears of it.
DownloadTask::~DownloadTask() {
  EndRun(0ms);
  if (activity_) activity_->SetActive(this, false);
}

QString DownloadTask::FullPath() const { return QDir::cleanPath(request_.folder + u'/' + request_.file_name); }

void DownloadTask::Start() {
  if (completed_ || IsRunning()) return;
  // For example, with total_ 1000 and 400 bytes on disk the worker asks for the rest. With total_
  // -1, or with no file, it truncates and starts from zero.
  const bool resume = started_before_ && total_ > 0 && QFileInfo::exists(FullPath());
  started_before_ = true;
  Launch(resume, false);
}

void DownloadTask::Launch(bool resume, bool mark_incomplete) {
  paused_ = false;
  RunSetup setup;
  // Every report carries this id; OnHeaders, OnProgress and OnEnded ignore any other id.
  setup.run_id = ++run_id_;
  setup.request = request_;
  setup.path = FullPath();
  setup.resume = resume;
  // A fresh start passes 0, so the worker takes the length from the response.
  setup.known_total = resume ? total_ : 0;
  setup.list_path = list_path_;
  setup.add_to_list = !listed_;
  setup.mark_incomplete = mark_incomplete;
  // Remembered so OnHeaders can set listed_ once this run's worker has added the list entry.
  run_adds_to_list_ = setup.add_to_list;

  gate_ = std::make_shared<RunGate>();
  auto* thread = new QThread;
  auto* worker = new DownloadWorker(std::move(setup), gate_);
  worker->moveToThread(thread);
  connect(thread, &QThread::started, worker, &DownloadWorker::Run);
  // Once the worker's End quits the thread, the worker and the thread delete themselves; the task
  // holds them only through QPointer.
  connect(thread, &QThread::finished, worker, &QObject::deleteLater);
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  connect(worker, &DownloadWorker::HeadersKnown, this, &DownloadTask::OnHeaders);
  connect(worker, &DownloadWorker::Progress, this, &DownloadTask::OnProgress);
  connect(worker, &DownloadWorker::Ended, this, &DownloadTask::OnEnded);
  worker_thread_ = thread;
  worker_ = worker;
  thread->start();
  SetActivity();
  emit Changed();
}

void DownloadTask::Stop(std::chrono::milliseconds limit) {
  EndRun(limit);
  SetActivity();
  emit Changed();
}

void DownloadTask::EndRun(std::chrono::milliseconds limit) {
  if (!IsRunning()) return;
  // Closed first, so the worker's gated writes stop even if the thread outlives the wait below.
  gate_->Close();
  // Keeps a length the run learned before its HeadersKnown signal arrived, so the next Start still
  // resumes.
  if (const qint64 total = gate_->RecordedTotal(); total >= 0) total_ = total;
  // Queued because the worker lives on its own thread; Abort runs there once its event loop gets
  // to it.
  if (worker_) QMetaObject::invokeMethod(worker_, &DownloadWorker::Abort, Qt::QueuedConnection);
  worker_thread_->wait(QDeadlineTimer(limit));
  // A worker still ending finishes on its own; what it reports is dropped.
  ++run_id_;
  // Clearing these makes IsRunning false whether or not the thread has ended.
  worker_thread_ = nullptr;
  worker_ = nullptr;
}

void DownloadTask::TogglePause() {
  if (completed_) return;
  if (paused_) {
    Start();
    return;
  }
  paused_ = true;
  Stop(kPauseWait);
  // The file's length after the stop becomes the received count shown and the point the next Start
  // resumes from.
  Show(QFileInfo(FullPath()).size());
  emit Changed();
}

void DownloadTask::Redownload() {
  // Stopping first closes the old run's gate, so that run cannot write into the file started
  // below.
  if (IsActive() || IsRunning()) Stop(kPauseWait);
  const bool was_complete = completed_;
  completed_ = false;
  QFile::remove(FullPath());
  started_before_ = true;
  kilobytes_ = false;
  // With resume false and total_ -1, the worker truncates and asks for the whole file.
  total_ = -1;
  Show(0);
  // mark_incomplete makes the worker clear the list's complete flag when the task had finished
  // before.
  Launch(false, was_complete);
}

void DownloadTask::OnHeaders(int run_id, qint64 total, qint64 start_bytes) {
  if (run_id != run_id_) return;
  if (run_adds_to_list_ && !list_path_.isEmpty()) listed_ = true;
  total_ = total;
  // Treated as a report with nothing received this run, so the meter shows start_bytes against the
  // total at once.
  OnProgress({run_id, 0, 0, start_bytes, total});
}

void DownloadTask::OnProgress(const RunReport& report) {
  if (report.run_id != run_id_) return;
  total_ = report.total;
  meter_ = download_status::Measure({report.reports, report.run_bytes, report.start_bytes, report.total, kilobytes_});
  // The unit Measure picked is fed back into later calls once a total is known.
  if (report.total > 0) kilobytes_ = meter_.kilobytes;
  status_ = download_status::RunningLine(meter_);
  emit Changed();
}

void DownloadTask::OnEnded(const RunResult& result) {
  if (result.run_id != run_id_) return;
  // The worker has already quit its thread, so nothing here waits for it.
  worker_thread_ = nullptr;
  worker_ = nullptr;
  total_ = result.total;
  switch (result.end) {
    case RunEnd::kFinished:
      FinishTask(result.size);
      return;
    case RunEnd::kUnfinished:
      paused_ = true;
      Show(result.size);
      status_ = download_status::StoppedLine(meter_);
      break;
    case RunEnd::kFailed:
      paused_ = true;
      Show(result.size);
      status_ = result.status;
      break;
    case RunEnd::kStopped:
      break;
  }
  SetActivity();
  emit Changed();
}

void DownloadTask::FinishTask(qint64 size) {
  completed_ = true;
  paused_ = false;
  // A run without a known length takes the file's final size as its total.
  if (total_ <= 0) total_ = size;
  meter_.percent = 100;
  meter_.received = total_;
  status_ = download_status::CompleteLine(total_);
  SetActivity();
  emit Changed();
  emit Finished();
}

// The paused line for `received` bytes present.
void DownloadTask::Show(qint64 received) {
  // A total of -1 or 0 goes in as 0.
  meter_ = download_status::Measure({0, 0, received, total_ > 0 ? total_ : 0, kilobytes_});
  status_ = download_status::PausedLine(meter_);
}

void DownloadTask::SetActivity() {
  if (activity_) activity_->SetActive(this, IsActive() && IsRunning());
}
