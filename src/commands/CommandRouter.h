#pragma once

#include <vector>

#include "commands/CommandHandler.h"

// The one entry of every command, whether a menu, a key, the tab strip's
// menu, a gesture or a page sends it. Offers a command to its handlers in
// the frame's order: the frame's own table, the bars, the tabs, the
// favorites (identifiers below 20000 only), the rest, and last the handler
// of commands whose feature is not there yet.
// Menus ask it for the enabled and checked state of their items.
class CommandRouter {
 public:
  enum class Stage { kFrame, kBars, kTabs, kFavorites, kRest, kPending };

  // Within a stage, handlers added earlier are asked first. The router does
  // not own them; Remove one before it goes away.
  void Add(Stage stage, CommandHandler* handler);
  void Remove(const CommandHandler* handler);

  // True when some handler took the command. `tab` is the tab it concerns:
  // the right-clicked one of the strip's menu, or kActiveTab.
  bool Route(int id, int tab = kActiveTab);
  // The state of the handler that takes `id`; disabled when none does.
  CommandHandler::State StateOf(int id) const;
  // The handler that takes `id`, or null.
  CommandHandler* HandlerFor(int id) const;

 private:
  struct Entry {
    Stage stage;
    CommandHandler* handler;
  };

  std::vector<Entry> entries_;  // sorted by stage, stable within a stage
};
