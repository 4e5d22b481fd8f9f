/*
 * Reads and flips the per-user offline value through the registry wrapper, treating a missing or
 * zero value as off.
 */
#include "browsing/OfflineSetting.h"

namespace {

const QString kInternetSettings = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");
const QString kGlobalUserOffline = QStringLiteral("GlobalUserOffline");

}  // namespace

bool OfflineSetting::IsOn() const {
  return registry_.ReadDword(platform::RegistryHive::kCurrentUser, kInternetSettings, kGlobalUserOffline)
             .value_or(0) != 0;
}

bool OfflineSetting::Toggle() {
  // Toggle returns the state it wrote, without reading the value back.
  const bool on = !IsOn();
  registry_.WriteDword(platform::RegistryHive::kCurrentUser, kInternetSettings, kGlobalUserOffline, on ? 1 : 0);
  return on;
}
