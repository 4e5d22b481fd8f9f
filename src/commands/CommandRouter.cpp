/*
 * Keeps handlers in one vector ordered by stage and asks them in that order; the first whose
 * Handles accepts an identifier both runs it in Route and answers StateOf.
 */
#include "commands/CommandRouter.h"

#include <algorithm>

#include "commands/Commands.h"

void CommandRouter::Add(Stage stage, CommandHandler* handler) {
  // upper_bound puts the new entry after every entry of its own or an earlier stage, so adding a
  // kBars handler to [kFrame, kBars, kTabs] places it at position 2, behind the older kBars one.
  const auto after = std::upper_bound(entries_.begin(), entries_.end(), stage,
                                      [](Stage value, const Entry& entry) { return value < entry.stage; });
  entries_.insert(after, {stage, handler});
}

void CommandRouter::Remove(const CommandHandler* handler) {
  std::erase_if(entries_, [handler](const Entry& entry) { return entry.handler == handler; });
}

bool CommandRouter::Route(int id, int tab) {
  CommandHandler* handler = HandlerFor(id);
  return handler && handler->HandleCommandFor(id, tab);
}

CommandHandler::State CommandRouter::StateOf(int id) const {
  const CommandHandler* handler = HandlerFor(id);
  if (!handler) return {false, false};
  return handler->StateOf(id);
}

CommandHandler* CommandRouter::HandlerFor(int id) const {
  for (const Entry& entry : entries_) {
    // A favorites handler is never asked about an identifier of 20000 or more, such as 40083, even
    // if its Handles would accept it.
    if (entry.stage == Stage::kFavorites && id >= kFirstNonFavoriteCommand) continue;
    if (entry.handler->Handles(id)) return entry.handler;
  }
  return nullptr;
}
