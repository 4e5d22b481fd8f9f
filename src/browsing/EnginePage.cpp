#include "browsing/EnginePage.h"

EnginePage::EnginePage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

bool EnginePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) {
  if (filter_ && !filter_(url, is_main_frame)) return false;
  if (is_main_frame) emit MainFrameNavigationStarted(url);
  return QWebEnginePage::acceptNavigationRequest(url, type, is_main_frame);
}

void EnginePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) {
  // Page script errors are the page's business; nothing is shown or logged.
}
