#pragma once

#include <QObject>

class OfflineMode;
class TabHost;

// While the browser works offline every web page fails: the error page then
// says so and how to go back online.
class OfflineErrorHint : public QObject {
  Q_OBJECT

 public:
  // The error page's function that shows its offline note.
  static inline const QString kPageFunction = QStringLiteral("showOffline");

  OfflineErrorHint(TabHost& tabs, const OfflineMode& offline, QObject* parent = nullptr);

 private:
  void OnPageCompleted(int tab_id, const QString& address);

  TabHost& tabs_;
  const OfflineMode& offline_;
};
