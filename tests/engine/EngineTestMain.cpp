#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/UiLanguage.h"
#include "browsing/InternalSchemeHandler.h"
#include "platform/EngineEnvironment.h"

// Page-engine tests: the engine's environment and the internal scheme must be
// in place before the application object exists.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The per-user registry file of the run is its own, never the user's.
  const QTemporaryDir config_home;
  qputenv("XDG_CONFIG_HOME", config_home.path().toLocal8Bit());
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-first-run --disable-background-networking");
  platform::PrepareEngineEnvironment();
  InternalSchemeHandler::RegisterScheme();
  // The program's language, as the program itself sets it up.
  ui_language::PrepareBeforeApplication();
  QApplication app(argc, argv);
  if (!ui_language::InstallTranslations(&app)) qWarning("Qt's Chinese translations are not installed");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
