#pragma once

#include <QKeyCombination>
#include <QObject>

// A key combination that reaches the program while any window has the
// keyboard. One registration at a time.
class GlobalHotKey : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Replaces an earlier registration; false when the system refused the key.
  virtual bool Register(QKeyCombination keys) = 0;
  virtual void Unregister() = 0;

 signals:
  void Pressed();
};

// Where the windowing system offers no global keys (Wayland, offscreen).
class NullGlobalHotKey : public GlobalHotKey {
  Q_OBJECT

 public:
  using GlobalHotKey::GlobalHotKey;

  bool Register(QKeyCombination) override { return false; }
  void Unregister() override {}
};
