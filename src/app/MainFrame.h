#pragma once

#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

#include "app/AdFilterToggles.h"
#include "app/BossKey.h"
#include "app/FrameBands.h"
#include "app/FullScreenReveal.h"
#include "appearance/Palette.h"
#include "commands/CommandRouter.h"
#include "commands/PendingCommands.h"

struct AppConfig;
class FrameCommands;
class FrameInputFilter;
class GlobalHotKey;
class MainToolBar;
class QLabel;
class QSplitter;
class QWebEngineProfile;
class TabCommands;
class TabHost;
class XMenuBar;
class XTitleBar;

// The browser's one top-level window, drawn without the system's frame: its
// own caption row with the menu bar and system buttons, the rows of bars, the
// tab strip, the side bar beside the host view of the active tab, the find
// bar and the status bar. Every command reaches it through its router.
// It also owns full screen, the boss key and the close sequence.
class MainFrame : public QWidget {
  Q_OBJECT

 public:
  MainFrame(AppConfig& config, QWebEngineProfile* profile, QWidget* parent = nullptr);
  // `hot_key` carries the boss key; the system's global key by default.
  MainFrame(AppConfig& config, QWebEngineProfile* profile, std::unique_ptr<GlobalHotKey> hot_key,
            QWidget* parent = nullptr);
  ~MainFrame() override;

  TabHost& Tabs() { return *tabs_; }
  const AppConfig& Config() const { return config_; }
  AppConfig& Config() { return config_; }
  // The colours every bar of the frame is drawn in.
  const Palette& Skin() const { return skin_; }
  // Bars, tabs, favorites and later features add their handlers here.
  CommandRouter& Router() { return router_; }
  XMenuBar* MenuBar() const { return menu_bar_; }
  XTitleBar* TitleBar() const { return title_bar_; }
  MainToolBar* ToolBar() const { return tool_bar_; }

  // Puts a bar into its band in place of the placeholder (or the bar there
  // before); the frame shows or hides it by its option from then on. The
  // menu bar and the tab strip are the frame's own and cannot be replaced.
  void SetBand(Band band, QWidget* widget);
  QWidget* BandWidget(Band band) const { return bands_[static_cast<int>(band)]; }
  // Flips the band's option, writes it at once and shows or hides the band.
  void ToggleBand(Band band);

  // Opens `address` in a new tab right of the active one.
  void OpenAddress(const QString& address);
  // Shows the frame (restoring it when minimised) and brings it forward.
  void BringForward();
  // The first show, at `saved`, or maximised when `saved` is the work area,
  // with the keyboard focus in the frame.
  void ShowFirstTime(const QRect& saved, const QRect& work_area);

  // The rectangle the next start opens with: `work_area` stands for
  // maximised; in full screen, the rectangle full screen will return to.
  QRect RectangleToSave(const QRect& work_area) const;

  void SetFullScreen(bool on);
  bool IsFullScreenMode() const { return full_screen_; }
  // Whether the bar area (bar rows and tab strip) is on screen.
  bool BarAreaShown() const;
  // One step of the full-screen timer with the cursor at `frame_point`.
  void RevealBarsAt(QPoint frame_point);

  // Alt+D; F6 goes between the address bar and the page.
  void FocusAddressBar();
  void FocusNextPane();

  // Re-reads "BossBtn" and "BossHotKey" after the options changed them.
  void ApplyBossKeyOptions() { boss_key_.ApplyOptions(); }
  void ShowBossKeyDialog();
  void ShowAboutDialog();

  bool IsClosing() const { return closing_; }

 signals:
  // F4: the address bar opens its list.
  void AddressListRequested();
  // The close confirmation said yes and the frame is going: record the open
  // pages and clean the traces now.
  void CloseAccepted();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QWidget* BuildRebar();
  QWidget* BuildBody();
  QWidget* Placeholder(Band band, const char* name, int height);
  QWidget* BuildStatusPlaceholder();
  void ConnectTabs();
  void ConnectToolBar();
  void RegisterHandlers();
  void StartHungTabWatchdogWhenAsked();
  void ApplyBandVisibility();
  int BarAreaBottom() const;
  void UpdateCaption(const QString& title);
  void UpdateNavigation();
  // The active page's zoom; 100 with no tab.
  void UpdateZoom();
  void ToggleMaximized();
  void ToggleHidden();
  Qt::Edges EdgesAt(QPoint point) const;
  void UpdateFrameMargins();

  AppConfig& config_;
  Palette skin_;  // the default skin until skins can be chosen
  TabHost* tabs_;
  CommandRouter router_;
  std::unique_ptr<FrameCommands> frame_commands_;
  std::unique_ptr<TabCommands> tab_commands_;
  AdFilterToggles ad_filter_toggles_;
  PendingCommands pending_commands_;
  std::unique_ptr<GlobalHotKey> hot_key_;
  BossKey boss_key_;

  XTitleBar* title_bar_ = nullptr;
  XMenuBar* menu_bar_ = nullptr;
  MainToolBar* tool_bar_ = nullptr;
  QWidget* rebar_ = nullptr;
  QWidget* navigation_row_ = nullptr;
  QWidget* favorites_row_ = nullptr;
  QSplitter* body_ = nullptr;
  QLabel* status_text_ = nullptr;
  QLabel* progress_text_ = nullptr;
  QLabel* zoom_text_ = nullptr;
  std::array<QPointer<QWidget>, kBandCount> bands_{};

  bool full_screen_ = false;
  bool was_maximized_ = false;
  QRect normal_rect_;
  QTimer reveal_timer_;
  FullScreenReveal reveal_;
  bool closing_ = false;
  FrameInputFilter* input_filter_ = nullptr;
};
