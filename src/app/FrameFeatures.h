#pragma once

#include <QObject>
#include <memory>

#include "app/SessionCommands.h"
#include "browsing/SearchEngines.h"

class BrowserView;
class BrowsingSession;
class MainFrame;
class OfflineMode;
class PageCommands;
class SessionRecords;
class XAddrBar;
class XSearchBar;

// Puts the browsing features into a frame: the address and search bars in
// their bands, the page commands and the reopening of closed pages in the
// router, the tabs' requests that need a bar, and what the tabs leave to
// the session's records. Goes before the frame.
class FrameFeatures : public QObject {
  Q_OBJECT

 public:
  FrameFeatures(MainFrame& frame, BrowsingSession& session, OfflineMode& offline);
  ~FrameFeatures() override;

  XAddrBar* AddressBar() const { return address_bar_; }
  XSearchBar* SearchBar() const { return search_bar_; }

 private:
  void CreateBars(BrowsingSession& session);
  void ConnectAddressBar();
  void ConnectSearchBar();
  void ConnectClosedPages(SessionRecords& records);
  // Completed pages and closed tabs reach the session's records.
  void FeedSessionRecords(SessionRecords& records);
  void FollowActiveView(BrowserView* view);
  void MoveFocusOutOfPage(bool forward);

  MainFrame& frame_;
  SearchEngines engines_;
  QString files_folder_;
  XAddrBar* address_bar_ = nullptr;
  XSearchBar* search_bar_ = nullptr;
  PageCommands* page_commands_;
  SessionCommands session_commands_;
  QMetaObject::Connection active_loading_;
};
