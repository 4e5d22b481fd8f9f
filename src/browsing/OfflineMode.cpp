/*
 * Blocks network-scheme requests from the profile's pages while working offline is on. The system
 * switch is cached in an atomic flag, and Toggle keeps that flag in step with the stored setting.
 */
#include "browsing/OfflineMode.h"

#include <QWebEngineProfile>

namespace {

// Exact match against these five schemes; file, data and the program's own scheme fall through and
// still load.
bool IsNetworkScheme(const QString& scheme) {
  static const QString kSchemes[] = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
                                     QStringLiteral("ws"), QStringLiteral("wss")};
  for (const QString& network : kSchemes) {
    if (scheme == network) return true;
  }
  return false;
}

}  // namespace

OfflineMode::OfflineMode(QWebEngineProfile* profile, platform::Registry& registry, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), profile_(profile), setting_(registry), on_(setting_.IsOn()) {
  profile->setUrlRequestInterceptor(this);
}

OfflineMode::~OfflineMode() {
  if (profile_) profile_->setUrlRequestInterceptor(nullptr);
}

void OfflineMode::Toggle() {
  const bool on = setting_.Toggle();
  // IsOn reads this cache and never the system value, so a change made elsewhere after start is
  // not seen here.
  on_.store(on, std::memory_order_relaxed);
  emit Changed(on);
}

void OfflineMode::interceptRequest(QWebEngineUrlRequestInfo& info) {
  if (!IsOn()) return;
  if (IsNetworkScheme(info.requestUrl().scheme())) info.block(true);
}
