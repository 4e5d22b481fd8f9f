// Downloads one address in a process of its own, resuming it from
// DownLoad.xml when an earlier process left it unfinished.
//   downloads_peer <DownLoad.xml> <address> <folder> <name>
// Exits 0 once the file is complete, 1 when the run ends otherwise.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "downloads/DownloadList.h"
#include "downloads/DownloadTask.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 5) return 2;
  const DownloadList list(args[1]);
  list.Open();
  DownloadRequest request;
  request.url = QUrl(args[2]);
  request.folder = args[3];
  request.file_name = args[4];
  const QString path = QDir::cleanPath(request.folder + u'/' + request.file_name);

  DownloadTask* task = nullptr;
  for (const DownloadListEntry& entry : list.Load(true))
    if (entry.FullPath() == path) task = DownloadTask::FromList(entry, list.Path(), nullptr, &app);
  if (!task) task = new DownloadTask(request, list.Path(), nullptr, &app);
  QObject::connect(task, &DownloadTask::Changed, &app, [task] {
    if (task->IsRunning()) return;
    std::printf("%s\n", task->StatusLine().toUtf8().constData());
    QCoreApplication::exit(task->IsCompleted() ? 0 : 1);
  });
  task->Start();
  return app.exec();
}
