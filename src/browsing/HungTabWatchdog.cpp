/*
 * Probes each tab's page with a trivial script and closes the tab when a probe stays unanswered
 * for kAnswerTimeoutMs. Start waits kFirstCheckMs, after which Check runs every kCheckIntervalMs.
 * Check and the script callbacks share waiting_since_, which holds an entry for a tab exactly
 * while its probe is pending.
 */
#include "browsing/HungTabWatchdog.h"

#include <QDateTime>
#include <QPointer>
#include <QWebEngineScript>

#include "browsing/BrowserView.h"
#include "browsing/EnginePage.h"
#include "browsing/TabHost.h"

HungTabWatchdog::HungTabWatchdog(TabHost& tabs, QObject* parent) : QObject(parent), tabs_(tabs) {
  connect(&timer_, &QTimer::timeout, this, &HungTabWatchdog::Check);
}

void HungTabWatchdog::Start() {
  QTimer::singleShot(kFirstCheckMs, this, [this] {
    Check();
    timer_.start(kCheckIntervalMs);
  });
}

void HungTabWatchdog::Check() {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  TabModel& model = tabs_.Model();
  // Positions are walked from last to first, so closing a tab does not shift the positions still
  // to visit.
  for (int position = model.Count() - 1; position >= 0; --position) {
    const int tab_id = model.IdAt(position);
    BrowserView* view = tabs_.ViewAt(position);
    if (!view) continue;
    const auto waiting = waiting_since_.constFind(tab_id);
    if (waiting != waiting_since_.constEnd()) {
      // A pending tab is not asked again. With checks every 1000 ms, a page asked at time t is
      // closed at the first check at or after t+3000.
      if (now - *waiting < kAnswerTimeoutMs) continue;
      waiting_since_.remove(tab_id);
      model.Close(position);
      emit TabClosed();
      continue;
    }
    waiting_since_.insert(tab_id, now);
    // The answer comes back only when the page's script thread is free.
    QPointer<HungTabWatchdog> self(this);
    view->Page()->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                                [self, tab_id](const QVariant&) {
                                  if (self) self->waiting_since_.remove(tab_id);
                                });
  }
}
