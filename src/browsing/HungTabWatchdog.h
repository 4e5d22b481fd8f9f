#pragma once

#include <QHash>
#include <QObject>
#include <QTimer>

class TabHost;

// Closes tabs whose page stopped answering. Every second each page is asked
// to run a trivial script; a page that has not answered for three seconds is
// closed and the user is told afterwards. Runs only when the user's settings
// ask for it.
class HungTabWatchdog : public QObject {
  Q_OBJECT

 public:
  static constexpr int kFirstCheckMs = 2000;
  static constexpr int kCheckIntervalMs = 1000;
  static constexpr int kAnswerTimeoutMs = 3000;

  explicit HungTabWatchdog(TabHost& tabs, QObject* parent = nullptr);

  void Start();

 signals:
  // After a hung tab was closed.
  void TabClosed();

 private:
  void Check();

  TabHost& tabs_;
  QTimer timer_;
  // Tab id to the time its unanswered question was asked.
  QHash<int, qint64> waiting_since_;
};
