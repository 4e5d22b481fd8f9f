// Downloads one address in a process of its own, resuming it from
// DownLoad.xml when an earlier process left it unfinished.
//   downloads_peer <DownLoad.xml> <address> <folder> <name>
// Exits 0 once the file is complete, 1 when the run ends otherwise.
//   downloads_peer add <DownLoad.xml> <count> <tag>
// adds <count> items named <tag>-<n> one change at a time.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "downloads/DownloadList.h"
#include "downloads/DownloadTask.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 5 && args[1] == u"add") {
    const DownloadList list(args[2]);
    for (int n = 0; n < args[3].toInt(); ++n) {
      const QString name = QStringLiteral("%1-%2").arg(args[4]).arg(n);
      if (!list.Add({name, QStringLiteral("/d"), n, false, QString(), QStringLiteral("http://x/") + name})) return 1;
    }
    return 0;
  }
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
