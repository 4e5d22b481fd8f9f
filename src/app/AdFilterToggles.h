#pragma once

#include "commands/CommandHandler.h"

struct AppConfig;

// The ad filter's switches of the tools menu: 40103 "BlockPopAd", 40104
// "BlockFlyAd", 40105 "BlockAdCode", each checked while on. They change the
// option in memory; the filter reads it on its next decision.
class AdFilterToggles : public CommandHandler {
 public:
  explicit AdFilterToggles(AppConfig& config) : config_(config) {}

  bool HandleCommand(int id) override;
  bool Handles(int id) const override;
  State StateOf(int id) const override;

 private:
  int* FieldOf(int id) const;

  AppConfig& config_;
};
