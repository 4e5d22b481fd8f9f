#pragma once

#include <QPointer>
#include <QWebEngineUrlRequestInterceptor>
#include <atomic>

#include "browsing/OfflineSetting.h"

class QWebEngineProfile;

// Working offline: while on, no request of the profile's pages reaches the
// network (pages fail and show the error page); the program's own pages and
// local files still load. The state is the system's switch, read at start.
class OfflineMode : public QWebEngineUrlRequestInterceptor {
  Q_OBJECT

 public:
  // Installs itself as the profile's request interceptor.
  OfflineMode(QWebEngineProfile* profile, platform::Registry& registry, QObject* parent = nullptr);
  ~OfflineMode() override;

  bool IsOn() const { return on_.load(std::memory_order_relaxed); }
  void Toggle();

  // Runs for every request of every page: keep it cheap.
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;

 signals:
  void Changed(bool on);

 private:
  QPointer<QWebEngineProfile> profile_;
  OfflineSetting setting_;
  std::atomic<bool> on_;
};
