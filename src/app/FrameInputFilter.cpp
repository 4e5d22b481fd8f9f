#include "app/FrameInputFilter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWebEngineView>

#include "app/AcceleratorTable.h"
#include "app/BossKey.h"
#include "app/CommandRouter.h"

namespace {

bool IsInPage(const QWidget* widget) {
  for (const QWidget* parent = widget; parent; parent = parent->parentWidget()) {
    if (qobject_cast<const QWebEngineView*>(parent)) return true;
  }
  return false;
}

bool IsEditField(const QWidget* widget) {
  return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
         qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
         qobject_cast<const QKeySequenceEdit*>(widget) || IsInPage(widget);
}

bool IsStandardEditKey(const QKeyEvent* event) {
  static constexpr QKeySequence::StandardKey kEditKeys[] = {
      QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
      QKeySequence::SelectAll};
  return std::any_of(std::begin(kEditKeys), std::end(kEditKeys), [event](auto key) { return event->matches(key); });
}

}  // namespace

FrameInputFilter::FrameInputFilter(QWidget* frame, CommandRouter& router, const BossKey& boss)
    : QObject(frame), frame_(frame), router_(router), boss_(boss) {
  qApp->installEventFilter(this);
}

FrameInputFilter::~FrameInputFilter() { qApp->removeEventFilter(this); }

bool FrameInputFilter::InFrame(const QWidget* widget) const { return widget && widget->window() == frame_; }

bool FrameInputFilter::eventFilter(QObject* watched, QEvent* event) {
  // Only widgets: the same input also passes the frame's window object.
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
      return OnKey(widget, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton || !boss_.MiddleButtonToggles() ||
          !InFrame(widget))
        return false;
      frame_->hide();
      return true;
    default:
      return false;
  }
}

bool FrameInputFilter::OnKey(QWidget* widget, QKeyEvent* event) {
  // A key event climbs from the focus widget to the window; decide once, at
  // the widget it was meant for.
  QWidget* focus = QApplication::focusWidget();
  if (widget != (focus ? focus : frame_) || !InFrame(widget)) return false;
  const int command = accelerators::CommandFor(event->keyCombination());
  if (command == 0) return false;
  if (focus && IsEditField(focus) && IsStandardEditKey(event)) return false;
  if (event->type() == QEvent::ShortcutOverride) {
    // Taken here so that no shortcut (a menu title's mnemonic) runs as well;
    // the key press that follows runs the command.
    event->accept();
    return true;
  }
  router_.Route(command);
  return true;
}
