#include "app/FrameInputFilter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "app/BossKey.h"
#include "commands/AcceleratorTable.h"
#include "commands/CommandRouter.h"

namespace {

const QWebEngineView* PageOf(const QWidget* widget) {
  for (const QWidget* parent = widget; parent; parent = parent->parentWidget()) {
    if (const auto* view = qobject_cast<const QWebEngineView*>(parent)) return view;
  }
  return nullptr;
}

bool IsInPage(const QWidget* widget) { return PageOf(widget) != nullptr; }

bool IsTextField(const QWidget* widget) {
  return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
         qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
         qobject_cast<const QKeySequenceEdit*>(widget);
}

bool IsEditField(const QWidget* widget) { return IsTextField(widget) || IsInPage(widget); }

// True when the page's focus is in something that takes typed text; a frame
// inside the page counts as one, its inside being out of reach.
const QString kPageTextFieldScript = QStringLiteral(
    "(function () {"
    "  var e = document.activeElement;"
    "  while (e && e.shadowRoot && e.shadowRoot.activeElement) e = e.shadowRoot.activeElement;"
    "  if (!e) return false;"
    "  if (e.isContentEditable) return true;"
    "  var tag = e.tagName;"
    "  if (tag === 'INPUT')"
    "    return !/^(button|checkbox|radio|submit|reset|image|file|color|range|hidden)$/i.test(e.type);"
    "  return tag === 'TEXTAREA' || tag === 'SELECT' || tag === 'IFRAME' || tag === 'FRAME' || tag === 'EMBED' ||"
    "         tag === 'OBJECT';"
    "})()");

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
  // Where the window sends its keys, also while it is not the active one
  // (no window manager gave it the focus).
  QWidget* focus = frame_->focusWidget();
  // A key event climbs from the focus widget to the window; decide once, at
  // the widget it was meant for.
  if (widget != (focus ? focus : frame_) || !InFrame(widget)) return false;
  const QKeyCombination keys = event->keyCombination();
  const int command = accelerators::CommandFor(keys);
  if (command == 0) return false;
  if (focus && IsEditField(focus) && IsStandardEditKey(event)) return false;
  if (focus && accelerators::TextFieldsFirst(keys)) {
    if (IsTextField(focus)) return false;
    if (const QWebEngineView* page = PageOf(focus)) {
      // The page gets the key as well; the command follows when the page
      // says no text field of its own has the focus.
      if (event->type() == QEvent::KeyPress && !event->isAutoRepeat()) RouteUnlessPageTextField(page, command);
      return false;
    }
  }
  if (event->type() == QEvent::ShortcutOverride) {
    // Taken here so that no shortcut (a menu title's mnemonic) runs as well;
    // the key press that follows runs the command.
    event->accept();
    return true;
  }
  router_.Route(command);
  return true;
}

void FrameInputFilter::RouteUnlessPageTextField(const QWebEngineView* page, int command) {
  page->page()->runJavaScript(
      kPageTextFieldScript, QWebEngineScript::ApplicationWorld,
      [filter = QPointer<FrameInputFilter>(this), page = QPointer<const QWebEngineView>(page), command](
          const QVariant& in_text_field) {
        // Only while that page still has the keys.
        if (!filter || !page || in_text_field.toBool() || PageOf(filter->frame_->focusWidget()) != page) return;
        filter->router_.Route(command);
      });
}
