#pragma once

#include <QMainWindow>

struct AppConfig;
class BrowserView;
class QLabel;
class QLineEdit;
class QToolButton;
class QWebEngineProfile;
class TabHost;

// The browser's main window: the tab strip, the host view of the active tab,
// navigation buttons with an address field, and a status line.
class MainFrame : public QMainWindow {
  Q_OBJECT

 public:
  MainFrame(AppConfig& config, QWebEngineProfile* profile, QWidget* parent = nullptr);

  TabHost& Tabs() { return *tabs_; }
  // Opens `address` in a new tab right of the active one.
  void OpenAddress(const QString& address);
  // Shows the frame (restoring it when minimised) and brings it forward.
  void BringForward();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* BuildNavigationRow();
  void StartHungTabWatchdogWhenAsked();
  void OnActiveViewChanged(BrowserView* view);
  void UpdateNavigationButtons();
  void UpdateCaption(const QString& title);

  AppConfig& config_;
  TabHost* tabs_;
  QToolButton* back_;
  QToolButton* forward_;
  QToolButton* reload_;
  QLineEdit* address_;
  QLabel* status_;
  QLabel* progress_;
};
