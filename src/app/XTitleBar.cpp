/*
 * Builds the caption row from left to right: the painted program mark, an optional menu bar
 * inserted after it, the caption text taking the stretch, and the system buttons. The full caption
 * is kept in caption_, and the label shows it elided to the label's width. The event filter
 * re-elides it on every resize of the label. A left press starts the window system's move of the
 * frame, and a left double click emits MaximizeToggled.
 */
#include "app/XTitleBar.h"

#include "browsing/PaintedPixmap.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "app/XSystemButtonBar.h"
#include "browsing/UntrustedText.h"

namespace {

constexpr int kMarkSize = 18;

// The program's mark, drawn so that the caption needs no image file.
QPixmap ProgramMark(qreal ratio, const Palette::Caption& colors) {
  return PaintedPixmap(QSize(kMarkSize, kMarkSize), ratio, [&colors](QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.mark);
    // A one-pixel inset on each side keeps the disc's edge inside the square.
    painter.drawEllipse(QRectF(1, 1, kMarkSize - 2, kMarkSize - 2));
    painter.setPen(QPen(colors.mark_glyph, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(5.5, 6), QPointF(9, 13), QPointF(12.5, 6)}));
  });
}

}  // namespace

XTitleBar::XTitleBar(QWidget* parent)
    : QWidget(parent),
      layout_(new QHBoxLayout(this)),
      mark_(new QLabel(this)),
      text_(new QLabel(this)),
      buttons_(new XSystemButtonBar(this)) {
  setObjectName(QStringLiteral("XTitleBar"));
  setAutoFillBackground(true);
  // Draws with the default skin until the frame hands in its own; mark_ must already exist here,
  // which the initialiser order ensures.
  SetColors(Palette::Caption());
  // Transparent to the mouse, so presses on the mark reach mousePressEvent and drag the frame.
  mark_->setAttribute(Qt::WA_TransparentForMouseEvents);
  text_->setObjectName(QStringLiteral("CaptionText"));
  // The caption is a page's title: never markup.
  text_->setTextFormat(Qt::PlainText);
  text_->setAlignment(Qt::AlignCenter);
  text_->setMinimumWidth(0);
  // Ignored lets the label shrink below its text's width; the text is elided to fit instead of
  // widening the row.
  text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Like the mark, presses on the caption fall through to the bar and start a move.
  text_->setAttribute(Qt::WA_TransparentForMouseEvents);
  text_->installEventFilter(this);

  layout_->setContentsMargins(6, 0, 0, 0);
  layout_->setSpacing(4);
  layout_->addWidget(mark_);
  layout_->addWidget(text_, 1);
  // AlignTop keeps the buttons in the top corner when the row is taller than they are.
  layout_->addWidget(buttons_, 0, Qt::AlignTop);
}

void XTitleBar::SetColors(const Palette::Caption& colors) {
  mark_->setPixmap(ProgramMark(devicePixelRatioF(), colors));
}

// Index 1 places the menu bar right after the mark and ahead of the caption text.
void XTitleBar::SetMenuBar(QWidget* menu_bar) { layout_->insertWidget(1, menu_bar, 0, Qt::AlignVCenter); }

void XTitleBar::SetCaption(const QString& caption) {
  caption_ = caption;
  text_->setToolTip(untrusted_text::ForToolTip(caption));
  ShowElidedCaption();
}

void XTitleBar::ShowElidedCaption() {
  // Leaves 8 pixels free, and qMax keeps the width at 0 for narrower labels. Example: a 300-pixel
  // label elides the caption to 292 pixels.
  text_->setText(text_->fontMetrics().elidedText(caption_, Qt::ElideRight, qMax(0, text_->width() - 8)));
}

bool XTitleBar::eventFilter(QObject* watched, QEvent* event) {
  // The caption's room changes with the frame and with the menu bar.
  if (watched == text_ && event->type() == QEvent::Resize) ShowElidedCaption();
  return QWidget::eventFilter(watched, event);
}

void XTitleBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // windowHandle() is null until the frame's native window exists; the press is accepted either
    // way.
    if (QWindow* window = this->window()->windowHandle()) window->startSystemMove();
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void XTitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  emit MaximizeToggled();
  event->accept();
}
