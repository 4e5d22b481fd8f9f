#pragma once

#include "platform/Registry.h"

// The system's work-offline switch: the per-user value "GlobalUserOffline"
// of the engine's Internet settings.
class OfflineSetting {
 public:
  explicit OfflineSetting(platform::Registry& registry) : registry_(registry) {}

  bool IsOn() const;
  // Writes the other state and returns it. A missing value counts as off,
  // so the first toggle turns working offline on.
  bool Toggle();

 private:
  platform::Registry& registry_;
};
