#include <QApplication>
#include <QLoggingCategory>

#include "app/SessionRecovery.h"
#include "app/Startup.h"
#include "app/UiLanguage.h"
#include "browsing/InternalSchemeHandler.h"
#include "platform/EngineEnvironment.h"

int main(int argc, char* argv[]) {
  // The engine dumps its whole set-up at every start; QT_LOGGING_RULES still wins.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
  platform::PrepareEngineEnvironment();
  InternalSchemeHandler::RegisterScheme();
  ui_language::PrepareBeforeApplication();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vello"));
  // Without the translation files only Qt's own words stay English.
  ui_language::InstallTranslations(&app);

  // Stand-ins until the other services exist.
  DefaultBrowserService default_browser;
  UsageReportService usage_reports;
  NetworkFavoritesService network_favorites;
  SessionRecovery recovery;
  InitialFavoritesService initial_favorites;
  Startup startup({&default_browser, &usage_reports, &network_favorites, &recovery, &initial_favorites});
  return startup.Run();
}
