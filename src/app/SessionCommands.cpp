/*
 * Handles the single reopen-closed-page command. It takes entries from SessionRecords and passes
 * each address to the open_ callback given at construction.
 */
#include "app/SessionCommands.h"

#include "app/SessionRecords.h"
#include "commands/Commands.h"

SessionCommands::SessionCommands(SessionRecords& records, OpenRightOfActive open)
    : records_(records), open_(std::move(open)) {}

bool SessionCommands::Handles(int id) const { return id == kCmdReopenClosedPage; }

bool SessionCommands::HandleCommand(int id) {
  if (!Handles(id)) return false;
  // Index 0 is the newest entry, since the list is kept newest first.
  Reopen(0);
  return true;
}

// Enabled only while the closed list has entries; the second flag is always false.
CommandHandler::State SessionCommands::StateOf(int) const { return {!records_.ClosedNewestFirst().isEmpty(), false}; }

void SessionCommands::Reopen(qsizetype newest_first_index) {
  // TakeClosed removes the entry, so a page cannot be reopened twice; an out-of-range index opens
  // nothing.
  if (const std::optional<RecentPage> page = records_.TakeClosed(newest_first_index)) open_(page->address);
}
