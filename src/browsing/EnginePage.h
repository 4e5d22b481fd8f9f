#pragma once

#include <QWebEnginePage>
#include <functional>

// The page engine's page as the program uses it: every navigation, of the
// page and of its frames, passes a filter that may cancel it, and script
// errors never reach the user.
class EnginePage : public QWebEnginePage {
  Q_OBJECT

 public:
  // Returns false to cancel. `is_main_frame` false for frames inside the page.
  using NavigationFilter = std::function<bool(const QUrl& url, bool is_main_frame)>;

  explicit EnginePage(QWebEngineProfile* profile, QObject* parent = nullptr);

  void SetNavigationFilter(NavigationFilter filter) { filter_ = std::move(filter); }

 signals:
  void MainFrameNavigationStarted(const QUrl& url);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                const QString& source) override;

 private:
  NavigationFilter filter_;
};
