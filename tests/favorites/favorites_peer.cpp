// Makes `count` mixed edits to the local favorites in the files folder
// `folder`, as process `name`: in groups of five, a favorite is added to the
// process's own folder, renamed, another is added at the root and every
// other one deleted again, and the renamed one is moved into the folder
// "Shared" that the test made. Prints "ready" and waits for a line on its
// input before it starts, so that several peers can be let go at once.
// Exit code 0 when every edit was made.
#include <QCoreApplication>
#include <QStringList>
#include <iostream>
#include <string>

#include "favorites/FavoritesStore.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 4) return 2;
  const QString& name = args.at(2);
  const int count = args.at(3).toInt();
  FavoritesStore store(args.at(1), FavoritesTree::kLocal);
  const QString root = store.RootPath();
  const QString own = root + QStringLiteral("\\P") + name;
  std::cout << "ready" << std::endl;
  std::string go;
  std::getline(std::cin, go);

  if (!store.AddFavorite(root, QStringLiteral("P") + name, {})) return 1;
  for (int i = 0; i < count; ++i) {
    const int group = i / 5;
    const QString key = QStringLiteral("%1_%2").arg(name).arg(group);
    bool done = true;
    switch (i % 5) {
      case 0:
        done = store.AddFavorite(own, u't' + key, QStringLiteral("http://t.example/") + key);
        break;
      case 1:
        done = store.ModifyFavorite(own + QStringLiteral("\\t") + key + QStringLiteral(".url"), u'm' + key,
                                    QStringLiteral("http://m.example/") + key);
        break;
      case 2:
        done = store.AddFavorite(root, u'd' + key, QStringLiteral("http://d.example/") + key);
        break;
      case 3:
        if (group % 2 == 0) done = store.DeleteFavorite(root + QStringLiteral("\\d") + key + QStringLiteral(".url"));
        break;
      default:
        done = store.MoveFavorite(own + QStringLiteral("\\m") + key + QStringLiteral(".url"),
                                  root + QStringLiteral("\\Shared"), 0);
    }
    if (!done) {
      std::cerr << "edit " << i << " of " << name.toStdString() << " failed" << std::endl;
      return 1;
    }
  }
  return 0;
}
