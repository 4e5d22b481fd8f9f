#pragma once

#include <QObject>

class BossKey;
class CommandRouter;
class QKeyEvent;
class QWebEngineView;
class QWidget;

// Watches the input of every widget of the frame's window, pages included
// (the engine's own input widget appears late and changes; a filter on the
// application sees it from the start). In this order: a middle click hides
// the frame while the boss key allows it; the focused edit field or page
// keeps its standard edit keys (Ctrl+Z/X/C/V …) and the keys a text field
// comes first for (Backspace, Esc), whose command runs on a page only when
// no text field of the page has the focus; the frame's accelerators run
// their commands through the router.
class FrameInputFilter : public QObject {
  Q_OBJECT

 public:
  FrameInputFilter(QWidget* frame, CommandRouter& router, const BossKey& boss);
  ~FrameInputFilter() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool InFrame(const QWidget* widget) const;
  bool OnKey(QWidget* widget, QKeyEvent* event);
  void RouteUnlessPageTextField(const QWebEngineView* page, int command);

  QWidget* frame_;
  CommandRouter& router_;
  const BossKey& boss_;
};
