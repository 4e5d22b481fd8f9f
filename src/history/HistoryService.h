#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include "history/HistoryIndex.h"

// History.cache behind the user-interface thread: the file is read, edited
// and saved on a worker thread, in the order the visits arrive, and the
// completion index the bars read lives on the calling thread, kept in step
// with what the worker saved.
class HistoryService : public QObject {
  Q_OBJECT

 public:
  explicit HistoryService(const QString& files_folder, QObject* parent = nullptr);
  // Finishes the writes already asked for, then stops the worker.
  ~HistoryService() override;

  // A finished page load; queued for the worker, which takes every visit
  // waiting at its turn into one write. Empty addresses are ignored.
  void Record(const QString& title, const QString& address);

  // Empty until the file has been read (Loaded).
  const HistoryIndex& Index() const { return index_; }
  bool IsLoaded() const { return loaded_; }

  // Blocks until the worker has done everything asked of it so far and the
  // index has taken in its changes. For exit and tests.
  void Flush();

 signals:
  void Loaded();
  // The index took in saved changes.
  void Changed();

 private:
  class Worker;

  QThread thread_;
  Worker* worker_;
  HistoryIndex index_;
  bool loaded_ = false;
};
