#pragma once

#include <QSet>

#include "commands/CommandHandler.h"

// The last stop of the router: the commands of menus and accelerators whose
// feature is not built yet. It takes them so that they go nowhere else, does
// nothing with them, and menus show them disabled. A feature that arrives
// registers its own handler ahead of this one.
class PendingCommands : public CommandHandler {
 public:
  explicit PendingCommands(QSet<int> ids) : ids_(std::move(ids)) {}

  bool HandleCommand(int id) override { return Handles(id); }
  bool Handles(int id) const override { return ids_.contains(id); }
  State StateOf(int) const override { return {false, false}; }

 private:
  QSet<int> ids_;
};
