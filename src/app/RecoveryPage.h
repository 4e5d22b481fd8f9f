#pragma once

#include <QList>
#include <QObject>

#include "history/RecentPage.h"

struct AppConfig;
class TabHost;

// Drives the recovery page ("mnu:last"): fills in the pages found after a
// crash when it has loaded, and answers its check box and its button.
class RecoveryPage : public QObject {
  Q_OBJECT

 public:
  static constexpr int kOpenIntervalMs = 100;

  RecoveryPage(TabHost& tabs, AppConfig& config, const QList<RecentPage>& unclosed_pages, QObject* parent = nullptr);

 private:
  void OnPageCompleted(int tab_id, const QString& address);
  void OnClicked(int tab_id, const QString& page_name, const QString& element_id);
  void OpenSelected(int tab_id, const QList<int>& chosen);
  void OpenEach(QList<QString> addresses, int position);

  TabHost& tabs_;
  AppConfig& config_;
  QList<RecentPage> offered_;
};
