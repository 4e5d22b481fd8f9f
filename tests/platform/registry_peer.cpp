// Writes `count` string values "v0".."v<count-1>" under HKEY_CURRENT_USER
// `key`, one change at a time, through the process's registry. Exit code 0
// when every write succeeded.
#include <QCoreApplication>
#include <QStringList>

#include "platform/Registry.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 3) return 2;
  const QString& key = args.at(1);
  const int count = args.at(2).toInt();
  platform::Registry& registry = platform::Registry::Current();
  for (int i = 0; i < count; ++i) {
    const QString name = QStringLiteral("v%1").arg(i);
    if (!registry.WriteString(platform::RegistryHive::kCurrentUser, key, name, name)) return 1;
  }
  return 0;
}
