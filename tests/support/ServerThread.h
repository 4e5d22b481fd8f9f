#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>

// Moves a server's worker to `thread`, starts the thread and returns the port
// the worker's Listen() answers there. The worker goes when the thread ends.
template <typename Worker>
quint16 ListenOnThread(QThread& thread, Worker* worker) {
  worker->moveToThread(&thread);
  QObject::connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
  thread.start();
  quint16 port = 0;
  QMetaObject::invokeMethod(worker, [&port, worker] { port = worker->Listen(); }, Qt::BlockingQueuedConnection);
  return port;
}
