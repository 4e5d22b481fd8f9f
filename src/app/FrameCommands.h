#pragma once

#include <QString>
#include "commands/CommandHandler.h"

class MainFrame;

// The frame's own command table, first stop of the router: exit, the bar
// toggles, full screen, the about dialog, the program's pages (options,
// forms), the focus commands, opening the menu bar's menus and the standard
// edit identifiers. The tabs' commands are the tabs' own handler's.
class FrameCommands : public CommandHandler {
 public:
  explicit FrameCommands(MainFrame& frame) : frame_(frame) {}

  bool HandleCommand(int id) override;
  bool Handles(int id) const override;
  State StateOf(int id) const override;

 private:
  // Opens the program's page of `id` right of the active tab; false for other commands.
  bool OpenPageOf(int id);
  // False for a command that opens one of the program's pages not shipped yet.
  bool CanOpenPageOf(int id) const;
  // The options page right of the active tab, showing the section of `element_id`.
  void OpenOptionsSection(const QString& element_id);
  void Edit(int id);

  MainFrame& frame_;
};
