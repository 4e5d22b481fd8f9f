#include "browsing/PaintedPixmap.h"

#include <QPainter>

QPixmap PaintedPixmap(QSize logical_size, qreal ratio, const std::function<void(QPainter&)>& paint) {
  // The size is in device pixels, so 16x16 at ratio 2 holds 32x32; the ratio set next lets paint
  // work in logical units.
  QPixmap pixmap(logical_size * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  paint(painter);
  return pixmap;
}
