/*
 * Draws the tab model as a strip and turns mouse and wheel input into model calls, or into
 * CommandRequested and DetachRequested signals. Each handler builds a fresh TabStripLayout from
 * the widget size, tab count and first visible tab, so no geometry is kept between events. The
 * pointer state (hover, pressed button or close button, dragged tab, drop slot) lives in pointer_
 * and goes to TabStripPainter on each paint. A left press activates a tab and may mark it as a
 * drag candidate; moving far enough turns it into a drag; the left release drops it, pushes the
 * pressed button or closes the marked tab, then resets all press state.
 */
#include "browsing/XTabBar.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include "browsing/TabMenuBuilder.h"
#include "browsing/TabModel.h"
#include "browsing/UntrustedText.h"
#include "commands/CommandHandler.h"
#include "commands/Commands.h"

namespace {

using Button = TabStripLayout::Button;

// Time between spinner steps: 50 ms gives 20 steps a second.
constexpr int kSpinnerIntervalMs = 50;

}  // namespace

// Until SetHomePageTest and SetCommandTest are called, no address counts as a home page and every
// command counts as enabled.
XTabBar::XTabBar(TabModel* model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      is_home_page_([](const QString&) { return false; }),
      is_enabled_([](int) { return true; }) {
  setObjectName(QStringLiteral("XTabBar"));
  setMouseTracking(true);
  // Qt then skips erasing the background, so each paint must itself cover every pixel it is asked
  // to repaint.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  spinner_.setInterval(kSpinnerIntervalMs);

  // Each tick advances the step that the painter reads, and repaints only the icon rects of tabs
  // that are loading.
  connect(&spinner_, &QTimer::timeout, this, [this] {
    ++spinner_step_;
    const TabStripLayout layout = Layout();
    for (int position = 0; position < model_->Count(); ++position) {
      if (model_->LoadingAt(position) != TabModel::Loading::kNone) {
        update(layout.IconRect(position));
      }
    }
  });
  // An inserted tab changes how many items the layout can place, so the model's visible count is
  // set again.
  connect(model_, &TabModel::TabInserted, this, &XTabBar::Relayout);
  connect(model_, &TabModel::TabClosed, this,
          [this](int, int tab_id, bool) { OnTabClosed(tab_id); });
  // Moves, activation and scrolling need only a repaint, because the next Layout() reads the new
  // state from the model.
  connect(model_, &TabModel::TabMoved, this, qOverload<>(&XTabBar::update));
  connect(model_, &TabModel::ActiveChanged, this, qOverload<>(&XTabBar::update));
  connect(model_, &TabModel::FirstVisibleChanged, this, qOverload<>(&XTabBar::update));
  connect(model_, &TabModel::TabChanged, this, &XTabBar::OnTabChanged);
  // Starts the arcs at once if tabs are already loading when the strip is built.
  UpdateSpinner();
}

// Icons are stored by tab id rather than position, so an icon stays with its tab when tabs move;
// invalid positions are ignored.
void XTabBar::SetTabIcon(int position, const QIcon& icon) {
  if (!model_->IsValid(position)) return;
  icons_.Set(model_->IdAt(position), icon);
  update(Layout().IconRect(position));
}

void XTabBar::SetHomePageTest(std::function<bool(const QString&)> is_home_page) {
  is_home_page_ = std::move(is_home_page);
}

void XTabBar::SetCommandTest(std::function<bool(int)> is_enabled) { is_enabled_ = std::move(is_enabled); }

TabStripLayout XTabBar::Layout() const {
  return TabStripLayout(size(), model_->Count(), model_->FirstVisible());
}

QSize XTabBar::sizeHint() const { return {640, TabStripLayout::kHeight}; }

QSize XTabBar::minimumSizeHint() const { return {240, TabStripLayout::kHeight}; }

bool XTabBar::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  // Titles are cut to the item's width; the tip shows them whole.
  const auto* help = static_cast<QHelpEvent*>(event);
  const TabStripLayout layout = Layout();
  const int position = layout.ItemAt(help->pos());
  // Outside any item the tip is hidden and the event is marked ignored.
  if (position < 0) {
    QToolTip::hideText();
    event->ignore();
  } else {
    // The label passes through untrusted_text::ForToolTip before display, and the tip is tied to
    // the item's rect, so it hides when the pointer leaves that item.
    QToolTip::showText(help->globalPos(), untrusted_text::ForToolTip(model_->LabelAt(position)), this,
                       layout.ItemRect(position));
  }
  return true;
}

void XTabBar::SetColors(const Palette::TabStrip& colors) {
  colors_ = colors;
  icons_.SetColors(colors);
  update();
}

void XTabBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const TabStripLayout layout = Layout();
  TabStripPainter(painter, layout, *model_, icons_, colors_).Paint(pointer_, spinner_step_);
}

void XTabBar::resizeEvent(QResizeEvent*) { Relayout(); }

void XTabBar::Relayout() {
  // The layout's capacity becomes the model's visible count, so resizing the strip changes how
  // many tabs the model keeps in view.
  model_->SetVisibleCount(Layout().Capacity());
  update();
}

// Clears every piece of pointer state that names the closed tab's id, so a later release or move
// does not act on a tab that is gone. Hover is cleared for any closed tab, because the items under
// the pointer shift.
void XTabBar::OnTabClosed(int tab_id) {
  icons_.Remove(tab_id);
  pointer_.ClearHover();
  if (pointer_.pressed_close_id == tab_id) pointer_.pressed_close_id = 0;
  if (pointer_.dragged_id == tab_id || drag_candidate_id_ == tab_id) {
    pointer_.dragged_id = 0;
    drag_candidate_id_ = 0;
  }
  UpdateSpinner();
  Relayout();
}

void XTabBar::OnTabChanged(int position) {
  UpdateSpinner();
  // The item's rect is widened by kOverhang on each side, e.g. an item from x 100 to 199 with an
  // overhang of k repaints from 100−k to 199+k.
  constexpr int kOverhang = TabStripPainter::kOverhang;
  update(Layout().ItemRect(position).adjusted(-kOverhang, 0, kOverhang, 0));
}

// An active timer is not restarted, so a tab change while loading does not delay the next tick.
void XTabBar::UpdateSpinner() {
  if (!model_->AnyLoading()) {
    spinner_.stop();
  } else if (!spinner_.isActive()) {
    spinner_.start();
  }
}

// Works on a copy and repaints only when the hovered tab, the close-button hover or the hovered
// button differs, so moves inside one item cause no repaint.
void XTabBar::TrackHover(QPoint point) {
  const TabStripLayout layout = Layout();
  const int position = layout.ItemAt(point);
  TabStripPointer hover = pointer_;
  hover.hovered_id = model_->IdAt(position);
  hover.close_hovered = position >= 0 && layout.CloseRect(position).contains(point);
  hover.hovered_button = layout.ButtonAt(point);
  if (hover.hovered_id == pointer_.hovered_id && hover.close_hovered == pointer_.close_hovered &&
      hover.hovered_button == pointer_.hovered_button) {
    return;
  }
  pointer_ = hover;
  update();
}

void XTabBar::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (event->button() == Qt::LeftButton) LeftPress(point);
  if (event->button() == Qt::MiddleButton) MiddlePress(point);
}

// The pressed button is recorded even when it is kNone; LeftRelease uses it to decide whether a
// button click happens.
void XTabBar::LeftPress(QPoint point) {
  const TabStripLayout layout = Layout();
  pointer_.pressed_button = layout.ButtonAt(point);
  const int position = layout.ItemAt(point);
  if (position >= 0 && layout.CloseRect(position).contains(point)) {
    // Only marked: the tab closes when the button is released over it.
    pointer_.pressed_close_id = model_->IdAt(position);
  } else if (position >= 0) {
    model_->Activate(position);
    // A drag candidate is recorded only when the model allows dragging; without one,
    // mouseMoveEvent only tracks hover.
    if (model_->CanDrag()) {
      drag_candidate_id_ = model_->IdAt(position);
      press_point_ = point;
    }
  }
  update();
}

// A middle click on a tab's body closes it, but not on its close button; on the empty strip, away
// from any button, it asks for a new tab.
void XTabBar::MiddlePress(QPoint point) {
  const TabStripLayout layout = Layout();
  const int position = layout.ItemAt(point);
  if (position >= 0) {
    if (!layout.CloseRect(position).contains(point)) model_->Close(position);
  } else if (layout.ButtonAt(point) == Button::kNone) {
    emit CommandRequested(kCmdNewTab, kActiveTab);
  }
}

void XTabBar::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  const TabStripLayout layout = Layout();
  const int position = layout.ItemAt(point);
  // The second click of a double click on a button or a close button is one
  // more click, so that quick clicks keep closing tabs or opening new ones.
  const bool on_item_body = position >= 0 && !layout.CloseRect(position).contains(point);
  const bool on_empty_strip = position < 0 && layout.ButtonAt(point) == Button::kNone;
  // A left double click on a tab's body closes that tab, and one on the empty strip asks for a new
  // tab; any other double click is replayed as a press.
  if (event->button() != Qt::LeftButton || (!on_item_body && !on_empty_strip)) {
    mousePressEvent(event);
  } else if (on_item_body) {
    model_->Close(position);
  } else {
    emit CommandRequested(kCmdNewTab, kActiveTab);
  }
}

void XTabBar::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  // Once a drag has begun it continues on every move; before that, the pointer must move at least
  // the platform's drag distance from the press, e.g. a press at (10,5) and a move to (13,6) gives
  // 3+1 = 4.
  const bool drag_started = pointer_.dragged_id != 0 ||
      (point - press_point_).manhattanLength() >= QApplication::startDragDistance();
  if ((event->buttons() & Qt::LeftButton) && drag_candidate_id_ != 0 && drag_started) {
    DragTo(point);
  } else {
    TrackHover(point);
  }
}

// A drop slot of -1 means the pointer is outside the drop area, where a release detaches the tab.
void XTabBar::DragTo(QPoint point) {
  const TabStripLayout layout = Layout();
  // Nothing else lights up under a dragged item.
  pointer_.ClearHover();
  pointer_.dragged_id = drag_candidate_id_;
  pointer_.drop_slot = layout.DropArea().contains(point) ? layout.DropSlotAt(point.x()) : -1;
  update();
}

void XTabBar::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (event->button() == Qt::LeftButton) LeftRelease(point);
  if (event->button() == Qt::RightButton) RightRelease(point, event->globalPosition().toPoint());
}

// Only one action runs, chosen in this order: a drop, a button pushed only if released on the same
// button, or a close only if released inside the same tab's close button.
void XTabBar::LeftRelease(QPoint point) {
  const TabStripLayout layout = Layout();
  if (pointer_.dragged_id != 0) {
    Drop(point);
  } else if (pointer_.pressed_button != Button::kNone) {
    if (layout.ButtonAt(point) == pointer_.pressed_button) PushButton(pointer_.pressed_button);
  } else if (pointer_.pressed_close_id != 0) {
    // The marked tab is found by id, since its position may have changed since the press.
    const int position = model_->PositionOf(pointer_.pressed_close_id);
    if (layout.CloseRect(position).contains(point)) model_->Close(position);
  }
  pointer_.pressed_button = Button::kNone;
  pointer_.pressed_close_id = 0;
  pointer_.dragged_id = 0;
  pointer_.drop_slot = -1;
  drag_candidate_id_ = 0;
  update();
}

void XTabBar::Drop(QPoint point) {
  const TabStripLayout layout = Layout();
  const int from = model_->PositionOf(pointer_.dragged_id);
  if (!layout.DropArea().contains(point)) {
    // Dropped outside the strip: the frame gets the tab's current position and the model is left
    // unchanged here.
    emit DetachRequested(from);
    return;
  }
  // The slot counts the dragged item itself; past it, everything is one less.
  const int slot = layout.DropSlotAt(point.x());
  // E.g. dragging the tab at position 2: slot 5 moves it to 4, slot 3 leaves it at 2, and slot 1
  // moves it to 1.
  model_->Move(from, slot > from ? slot - 1 : slot);
}

void XTabBar::RightRelease(QPoint point, QPoint global_point) {
  const TabStripLayout layout = Layout();
  const int position = layout.ItemAt(point);
  if (position >= 0) {
    // The tab is kept by id rather than position, because the model can change while the menu is
    // open.
    menu_tab_id_ = model_->IdAt(position);
    const TabMenuBuilder builder(*model_, icons_);
    ShowMenu(builder.ContextMenu(is_home_page_(model_->AddressAt(position)), is_enabled_, this), global_point);
  } else if (layout.ButtonAt(point) == Button::kNone) {
    emit CommandRequested(kCmdNewTab, kActiveTab);
  }
}

void XTabBar::PushButton(Button button) {
  switch (button) {
    case Button::kScrollLeft:
      model_->ScrollBy(-1);
      break;
    case Button::kScrollRight:
      model_->ScrollBy(1);
      break;
    case Button::kNewTab:
      emit CommandRequested(kCmdNewTab, kActiveTab);
      break;
    case Button::kList:
      // The tab list concerns no single tab, so no right-clicked tab is kept.
      menu_tab_id_ = 0;
      ShowMenu(TabMenuBuilder(*model_, icons_).TabListMenu(this),
               mapToGlobal(Layout().ButtonRect(Button::kList).bottomLeft()));
      break;
    case Button::kNone:
      break;
  }
}

void XTabBar::ShowMenu(QMenu* menu, QPoint global_point) {
  // Each menu deletes itself when closed; each action's data holds the id that RunMenuCommand
  // receives. popup() does not block.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  connect(menu, &QMenu::triggered, this,
          [this](QAction* action) { RunMenuCommand(action->data().toInt()); });
  menu->popup(global_point);
}

void XTabBar::RunMenuCommand(int id) {
  // Ids outside TabMenuBuilder::Commands() are tab list entries, e.g. id 3 activates position 2.
  if (!TabMenuBuilder::Commands().contains(id)) {
    // The list of open tabs: 1, 2, … in strip order.
    model_->Activate(id - 1);
    return;
  }
  // The right-clicked tab may have gone while the menu was open.
  const int position = model_->PositionOf(menu_tab_id_);
  if (position >= 0) emit CommandRequested(id, position);
}

void XTabBar::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  // The vertical delta is used first, the horizontal one only when there is no vertical delta;
  // each event scrolls by exactly one item, whatever its size, and positive deltas scroll toward
  // the first tab.
  const int steps = delta.y() != 0 ? delta.y() : delta.x();
  if (steps != 0) model_->ScrollBy(steps > 0 ? -1 : 1);
  // Accepted even when the delta is zero, so the wheel never reaches the parent.
  event->accept();
}

void XTabBar::leaveEvent(QEvent*) {
  pointer_.ClearHover();
  update();
}
