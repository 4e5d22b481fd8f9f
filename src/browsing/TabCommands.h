#pragma once

#include "commands/CommandHandler.h"

struct AppConfig;
class TabHost;

// The commands on the frame's tabs, whether a menu, a key or the strip's
// menu sends them: opening, duplicating, switching, closing and locking
// tabs, and putting a tab's address into the home pages. Each acts on the
// tab the command names, or on the active one.
class TabCommands : public CommandHandler {
 public:
  TabCommands(TabHost& tabs, AppConfig& config) : tabs_(tabs), config_(config) {}

  bool HandleCommand(int id) override { return HandleCommandFor(id, kActiveTab); }
  bool HandleCommandFor(int id, int tab) override;
  bool Handles(int id) const override;
  State StateOf(int id) const override;

 private:
  // The command's tab: `tab`, or the active one for kActiveTab; -1 for none.
  int PositionOf(int tab) const;
  // The commands that need no particular tab; false for the others.
  bool RunWithoutTab(int id);
  void OpenClipboardText();
  void ToggleLock();
  void ToggleHomePage(int position);

  TabHost& tabs_;
  AppConfig& config_;
};
