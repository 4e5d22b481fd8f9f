/*
 * Maps each of three command ids to one int field of the shared config. Handling a command flips
 * that field between 0 and 1, and StateOf reports the command enabled and checked while the field
 * is non-zero.
 */
#include "app/AdFilterToggles.h"

#include "app/AppConfig.h"
#include "commands/Commands.h"

int* AdFilterToggles::FieldOf(int id) const {
  switch (id) {
    case kCmdBlockPopAd:
      return &config_.block_pop_ad;
    case kCmdBlockFlyAd:
      return &config_.block_fly_ad;
    case kCmdBlockAdCode:
      return &config_.block_ad_code;
    default:
      return nullptr;
  }
}

bool AdFilterToggles::HandleCommand(int id) {
  int* field = FieldOf(id);
  if (!field) return false;
  *field = *field ? 0 : 1;
  return true;
}

bool AdFilterToggles::Handles(int id) const { return FieldOf(id) != nullptr; }

CommandHandler::State AdFilterToggles::StateOf(int id) const {
  const int* field = FieldOf(id);
  // An id without a field still reports enabled but unchecked.
  return {true, field && *field};
}
