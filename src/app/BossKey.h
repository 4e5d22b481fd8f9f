#pragma once

#include <QObject>
#include <optional>

#include <QKeyCombination>

struct AppConfig;
class GlobalHotKey;

// The boss key: while "BossBtn" is on, "BossHotKey" is registered as a
// global key; pressing it asks the frame to hide or show itself. With
// "MouseMidKey" also on, a middle click in the frame does the same.
class BossKey : public QObject {
  Q_OBJECT

 public:
  BossKey(AppConfig& config, GlobalHotKey& hot_key, QObject* parent = nullptr);
  ~BossKey() override;

  // Registers or drops the key after "BossBtn" or "BossHotKey" changed.
  void ApplyOptions();
  // Stores a new key in its stored form: written at once under
  // "PrivacySet"/"BossHotKey" and registered anew while "BossBtn" is on.
  // False when the key equals the stored one (nothing happens).
  bool ChangeKey(int stored);
  bool MiddleButtonToggles() const;
  bool IsRegistered() const { return registered_.has_value(); }

 signals:
  void ToggleRequested();

 private:
  void Unregister();

  AppConfig& config_;
  GlobalHotKey& hot_key_;
  std::optional<QKeyCombination> registered_;
};
