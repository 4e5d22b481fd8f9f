#pragma once

#include <QString>
#include <functional>

#include "commands/CommandHandler.h"

class SessionRecords;

// Reopening closed pages: the newest with its command, any one from the
// closed-pages list; each opens right of the active tab.
class SessionCommands : public CommandHandler {
 public:
  using OpenRightOfActive = std::function<void(const QString& address)>;

  SessionCommands(SessionRecords& records, OpenRightOfActive open);

  bool HandleCommand(int id) override;
  bool Handles(int id) const override;
  State StateOf(int id) const override;

  // The list's entry at `newest_first_index`; nothing when there is none.
  void Reopen(qsizetype newest_first_index);

 private:
  SessionRecords& records_;
  OpenRightOfActive open_;
};
