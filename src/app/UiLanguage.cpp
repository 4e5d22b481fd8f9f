/*
 * Sets the program's default locale to Simplified Chinese for China and gives the page engine its
 * start language through its environment flags, both before the application object exists.
 * Afterwards it loads Qt's translation files for the widgets and the page engine into the
 * application.
 */
#include "app/UiLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui_language {

namespace {

constexpr char kEngineFlagsVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
// The engine's own texts come from its locale file of this name.
constexpr char kEngineLanguageFlag[] = "--lang=zh-CN";
const char* const kTranslationFiles[] = {"qtbase_zh_CN", "qtwebengine_zh_CN"};

}  // namespace

void PrepareBeforeApplication() {
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China));
  QByteArray flags = qgetenv(kEngineFlagsVariable);
  // A language already present in the flags, set by the user or the environment, wins; ours is
  // only appended when none is there.
  if (flags.contains("--lang=")) return;
  if (!flags.isEmpty()) flags += ' ';
  qputenv(kEngineFlagsVariable, flags + kEngineLanguageFlag);
}

bool InstallTranslations(QCoreApplication* app) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  bool all_found = true;
  for (const char* name : kTranslationFiles) {
    // Parented to the application, so an installed translator lives as long as the application
    // does.
    auto* translator = new QTranslator(app);
    if (translator->load(QLatin1String(name), folder)) {
      QCoreApplication::installTranslator(translator);
    } else {
      delete translator;
      all_found = false;
    }
  }
  return all_found;
}

}  // namespace ui_language
