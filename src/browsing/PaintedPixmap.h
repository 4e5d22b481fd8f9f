#pragma once

#include <QPixmap>
#include <QSize>
#include <functional>

class QPainter;

// A transparent pixmap of `logical_size` at `ratio` device pixels per
// logical pixel, drawn antialiased by `paint` in logical coordinates: the
// program's small icons are drawn, not loaded, and stay crisp at any ratio.
QPixmap PaintedPixmap(QSize logical_size, qreal ratio, const std::function<void(QPainter&)>& paint);
