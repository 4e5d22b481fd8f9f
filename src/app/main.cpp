#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

#include "platform/EngineEnvironment.h"

int main(int argc, char* argv[]) {
  platform::PrepareEngineEnvironment();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vello"));

  const QStringList args = QApplication::arguments();
  const QUrl address = args.size() > 1 ? QUrl::fromUserInput(args.at(1)) : QUrl(QStringLiteral("about:blank"));

  QWebEngineView view;
  view.resize(1024, 768);
  view.load(address);
  view.show();
  return QApplication::exec();
}
