// Changes the user's state files the way a running browser does, one change
// at a time: for i in 0..count-1 the option "k<i>" = i in section `section`
// of `cfg_ini`, and the string value "k<i>" under HKEY_CURRENT_USER
// "Software\Vellobr\<section>" of the process's registry. Exit code 0 when
// every registry write succeeded.
#include <QCoreApplication>
#include <QStringList>

#include "app/ConfigStore.h"
#include "platform/Registry.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 4) return 2;
  AppConfig config;
  config.cfg_path = args.at(1);
  const QString& section = args.at(2);
  const int count = args.at(3).toInt();
  const QString key = QStringLiteral("Software\\Vellobr\\") + section;
  platform::Registry& registry = platform::Registry::Current();
  for (int i = 0; i < count; ++i) {
    const QString name = QStringLiteral("k%1").arg(i);
    WriteConfigInt(config, section, name, i);
    if (!registry.WriteString(platform::RegistryHive::kCurrentUser, key, name, name)) return 1;
  }
  return 0;
}
