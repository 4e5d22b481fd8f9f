// The floor the browser's start-up is measured against: the page engine on
// its own, one bare view per page asked for, in one window. Prints
// "loaded <n>" when view n has finished loading.
//
//   floor_view <page file> [views]

#include <QApplication>
#include <QDir>
#include <QStackedWidget>
#include <QUrl>
#include <QWebEngineView>
#include <cstdio>

#include "platform/EngineEnvironment.h"

int main(int argc, char* argv[]) {
  platform::PrepareEngineEnvironment();
  QApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() < 2) {
    std::fprintf(stderr, "usage: floor_view <page file> [views]\n");
    return 2;
  }
  const QUrl page = QUrl::fromLocalFile(QDir::current().absoluteFilePath(arguments[1]));
  const int views = arguments.size() > 2 ? qBound(1, arguments[2].toInt(), 100) : 1;

  QStackedWidget window;
  window.resize(1024, 768);
  for (int index = 0; index < views; ++index) {
    auto* view = new QWebEngineView(&window);
    window.addWidget(view);
    QObject::connect(
        view, &QWebEngineView::loadFinished, view,
        [index](bool) {
          std::printf("loaded %d\n", index);
          std::fflush(stdout);
        },
        Qt::SingleShotConnection);
    QUrl address = page;
    if (views > 1) address.setQuery(QString::number(index + 1));
    view->load(address);
  }
  window.show();
  return app.exec();
}
