#pragma once

#include <QString>

struct AppConfig;

// Decides a page's requests for new windows, one filter per tab. While the
// pop-up filter is on ("EnableBlock" and "BlockPopAd"), a window the user did
// not ask for is refused, unless the page's address holds an entry of the
// white list. Whatever the options, one page load gets at most
// kMaxUnrequestedPerLoad windows the user did not ask for, a tab keeps at
// most kMaxUnrequestedOpen of them open however often its page reloads
// itself, and a tab that such a window opened gets none until the user sends
// it elsewhere: no page can flood the frame with tabs.
class PopupFilter {
 public:
  static constexpr int kMaxUnrequestedPerLoad = 3;
  static constexpr int kMaxUnrequestedOpen = 10;

  enum class Verdict {
    kOpen,
    kBlocked,    // refused by the pop-up filter: counted and shown to the user
    kOverLimit,  // refused because the page load or the tab has had its share
  };

  Verdict Decide(bool user_initiated, const QString& page_address, const AppConfig& config);
  // The main frame navigates: a new page load starts with a new share.
  void PageLoadStarted() { unrequested_opened_ = 0; }
  // This tab was opened by a window nobody asked for.
  void OpenedUnasked() { opened_unasked_ = true; }
  // The user sent this tab to an address of their own.
  void SentByUser() { opened_unasked_ = false; }
  // A window this tab opened without being asked was closed.
  void UnrequestedClosed() { unrequested_open_ = qMax(0, unrequested_open_ - 1); }

 private:
  int unrequested_opened_ = 0;  // in this page load
  int unrequested_open_ = 0;    // still open
  bool opened_unasked_ = false;
};
