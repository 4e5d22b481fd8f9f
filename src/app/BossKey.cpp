/*
 * Keeps at most one registration with GlobalHotKey and remembers which combination it holds. That
 * way ApplyOptions re-registers only when the wanted key differs. Presses become ToggleRequested
 * only while boss_btn is set in the shared config.
 */
#include "app/BossKey.h"

#include "app/AppConfig.h"
#include "app/BossHotKeyCode.h"
#include "app/ConfigStore.h"
#include "app/GlobalHotKey.h"

BossKey::BossKey(AppConfig& config, GlobalHotKey& hot_key, QObject* parent)
    : QObject(parent), config_(config), hot_key_(hot_key) {
  connect(&hot_key_, &GlobalHotKey::Pressed, this, [this] {
    // Checked at press time, so turning BossBtn off silences the key even before ApplyOptions
    // runs.
    if (config_.boss_btn) emit ToggleRequested();
  });
}

BossKey::~BossKey() { Unregister(); }

void BossKey::ApplyOptions() {
  const std::optional<QKeyCombination> wanted =
      config_.boss_btn ? boss_hot_key::ToKeys(config_.boss_hot_key) : std::nullopt;
  // Also true when both are empty, so nothing is touched.
  if (wanted == registered_) return;
  Unregister();
  // A failed Register leaves registered_ empty, so a later ApplyOptions with the same key tries
  // again.
  if (wanted && hot_key_.Register(*wanted)) registered_ = wanted;
}

bool BossKey::ChangeKey(int stored) {
  // An unchanged key skips both the file write and re-registration.
  if (stored == config_.boss_hot_key) return false;
  config_.boss_hot_key = stored;
  WriteConfigInt(config_, QStringLiteral("PrivacySet"), QStringLiteral("BossHotKey"), stored);
  ApplyOptions();
  return true;
}

bool BossKey::MiddleButtonToggles() const { return config_.boss_btn && config_.mouse_mid_key; }

void BossKey::Unregister() {
  if (!registered_) return;
  hot_key_.Unregister();
  registered_.reset();
}
