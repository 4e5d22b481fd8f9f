/*
 * Lays out the minimise, maximise/restore and close buttons side by side with no gaps or margins,
 * and re-emits their clicks as the bar's own signals. The frame decides what each click does and
 * reports the maximised state back through SetMaximized.
 */
#include "app/XSystemButtonBar.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace {

// All three buttons share this fixed size.
constexpr QSize kButtonSize(34, 26);

}  // namespace

XSystemButtonBar::XSystemButtonBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("XSystemButtonBar"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  QToolButton* minimize = AddButton(QStringLiteral("MinimizeButton"), QStringLiteral("最小化"));
  minimize->setIcon(style()->standardIcon(QStyle::SP_TitleBarMinButton));
  // Created without a tooltip; SetMaximized(false) right after supplies the icon and tip, so both
  // states are set in one place.
  maximize_ = AddButton(QStringLiteral("MaximizeButton"), QString());
  SetMaximized(false);
  QToolButton* close = AddButton(QStringLiteral("CloseButton"), QStringLiteral("关闭"));
  close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));

  connect(minimize, &QToolButton::clicked, this, &XSystemButtonBar::MinimizeClicked);
  connect(maximize_, &QToolButton::clicked, this, &XSystemButtonBar::MaximizeClicked);
  connect(close, &QToolButton::clicked, this, &XSystemButtonBar::CloseClicked);
}

QToolButton* XSystemButtonBar::AddButton(const QString& name, const QString& tip) {
  auto* button = new QToolButton(this);
  button->setObjectName(name);
  button->setToolTip(tip);
  button->setAutoRaise(true);
  // NoFocus keeps a click from taking keyboard focus away from whichever widget holds it.
  button->setFocusPolicy(Qt::NoFocus);
  button->setFixedSize(kButtonSize);
  // layout() is the QHBoxLayout set in the constructor, which must exist before any button is
  // added.
  layout()->addWidget(button);
  return button;
}

void XSystemButtonBar::SetMaximized(bool maximized) {
  maximize_->setIcon(style()->standardIcon(maximized ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton));
  maximize_->setToolTip(maximized ? QStringLiteral("还原") : QStringLiteral("最大化"));
}
