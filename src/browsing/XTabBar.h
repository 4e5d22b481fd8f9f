#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

#include "browsing/TabIcons.h"
#include "browsing/TabStripLayout.h"
#include "browsing/TabStripPainter.h"

class TabModel;

// The tab strip: draws the model and turns the mouse into model calls.
// Commands (a new tab, the items of its context menu) and starting a
// detached process go to the frame as requests; the frame follows the
// model's own signals for everything else.
class XTabBar : public QWidget {
  Q_OBJECT

 public:
  explicit XTabBar(TabModel* model, QWidget* parent = nullptr);

  // A null icon brings back the default page icon.
  void SetTabIcon(int position, const QIcon& icon);
  // The skin's colours; the strip repaints in them.
  void SetColors(const Palette::TabStrip& colors);
  // Tells the context menu whether an address is in the "HomePage" list.
  void SetHomePageTest(std::function<bool(const QString& address)> is_home_page);
  // Tells the context menu whether a command can run (some handler takes it).
  void SetCommandTest(std::function<bool(int id)> is_enabled);

  TabStripLayout Layout() const;
  // The loading arcs turn only while some tab loads.
  bool IsSpinning() const { return spinner_.isActive(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // A command for the frame's router; `position` is the tab it concerns,
  // kActiveTab for none.
  void CommandRequested(int id, int position);
  // The tab at `position` was dropped outside the strip: the frame reads its
  // address, closes it and starts the detach command.
  void DetachRequested(int position);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Relayout();
  void OnTabClosed(int tab_id);
  void OnTabChanged(int position);
  void UpdateSpinner();
  void TrackHover(QPoint point);
  void LeftPress(QPoint point);
  void MiddlePress(QPoint point);
  void LeftRelease(QPoint point);
  void RightRelease(QPoint point, QPoint global_point);
  void DragTo(QPoint point);
  void Drop(QPoint point);
  void PushButton(TabStripLayout::Button button);
  void ShowMenu(QMenu* menu, QPoint global_point);
  void RunMenuCommand(int id);

  TabModel* model_;
  Palette::TabStrip colors_;
  TabIcons icons_;
  std::function<bool(const QString&)> is_home_page_;
  std::function<bool(int)> is_enabled_;
  TabStripPointer pointer_;
  int drag_candidate_id_ = 0;  // pressed and may start a drag
  QPoint press_point_;
  int menu_tab_id_ = 0;  // the right-clicked tab of the open context menu
  QTimer spinner_;
  int spinner_step_ = 0;
};
