// Walks `count` pages "http://<name>.example/<i>" in the files folder
// `folder` the way a tab's completed loads are kept: a visit in
// History.cache, then a visited page in Recent.ini. Prints "ready" and waits
// for a line on its input before it starts, so that several peers can be
// let go at once. Exit code 0 when every change was saved.
#include <QCoreApplication>
#include <QStringList>
#include <iostream>
#include <string>

#include "history/HistoryStore.h"
#include "history/RecentStore.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 4) return 2;
  const QString& folder = args.at(1);
  const QString& name = args.at(2);
  const int count = args.at(3).toInt();
  std::cout << "ready" << std::endl;
  std::string go;
  std::getline(std::cin, go);

  HistoryStore history(folder);
  RecentStore recent(folder);
  for (int i = 0; i < count; ++i) {
    const QString address = QStringLiteral("http://%1.example/%2").arg(name).arg(i);
    const QString title = QStringLiteral("%1 %2").arg(name).arg(i);
    if (!history.AddHistory(title, address) || !recent.AddVisitedPage({address, title})) return 1;
  }
  return 0;
}
