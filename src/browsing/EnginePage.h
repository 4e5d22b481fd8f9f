#pragma once

#include <QWebEnginePage>

#include "browsing/PopupFilter.h"

// The page engine's page as the program uses it: script errors never reach
// the user, and the page's script dialogs speak the program's language. Its
// pop-up filter starts over with each page load.
class EnginePage : public QWebEnginePage {
  Q_OBJECT

 public:
  explicit EnginePage(QWebEngineProfile* profile, QObject* parent = nullptr);

  PopupFilter& Popups() { return popups_; }

 signals:
  void MainFrameNavigationStarted(const QUrl& url);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                const QString& source) override;
  void javaScriptAlert(const QUrl& origin, const QString& text) override;
  bool javaScriptConfirm(const QUrl& origin, const QString& text) override;
  bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString& default_value,
                        QString* result) override;

 private:
  PopupFilter popups_;
};
