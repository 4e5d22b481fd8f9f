#pragma once

// The tab of a command that concerns the active tab, or no tab at all.
inline constexpr int kActiveTab = -1;

// One stop on a command's way through the frame: the frame's own table, the
// bars, the tabs, the favorites and the rest each implement it, and the
// router offers a command to them in that order.
class CommandHandler {
 public:
  struct State {
    bool enabled = true;
    bool checked = false;
  };

  virtual ~CommandHandler() = default;

  // True when the command was this handler's (whether or not it could act).
  virtual bool HandleCommand(int id) = 0;
  // The command aimed at the tab at position `tab`, or at kActiveTab.
  // Handlers whose commands concern one tab take the tab here; the others
  // act on the active tab.
  virtual bool HandleCommandFor(int id, int tab) {
    (void)tab;
    return HandleCommand(id);
  }
  // Whether this handler takes `id`; menus ask it for their checks.
  virtual bool Handles(int id) const = 0;
  virtual State StateOf(int id) const {
    (void)id;
    return {};
  }
};
