/*
 * Keeps per-tab icons in a hash keyed by tab id and falls back to one plain page icon drawn in the
 * skin's colours at 16, 32 and 48 pixels. SetColors rebuilds that fallback, Set stores or drops a
 * tab's icon, and For returns whichever applies.
 */
#include "browsing/TabIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "browsing/PaintedPixmap.h"

namespace {

// A sheet with a folded corner, drawn for each size so it stays crisp.
QPixmap PagePixmap(int size, const Palette::TabStrip& colors) {
  return PaintedPixmap(QSize(size, size), 1, [size, &colors](QPainter& painter) {
    // The path below is laid out on a 16-unit grid; at size 32 the scale is 2, so the sheet spans
    // x 7 to 27.
    painter.scale(size / 16.0, size / 16.0);
    QPainterPath sheet;
    sheet.moveTo(3.5, 1.5);
    sheet.lineTo(9.5, 1.5);
    sheet.lineTo(13.5, 5.5);
    sheet.lineTo(13.5, 14.5);
    sheet.lineTo(3.5, 14.5);
    sheet.closeSubpath();
    painter.setPen(QPen(colors.page_icon_line, 1.1));
    painter.setBrush(colors.page_icon_fill);
    painter.drawPath(sheet);
    QPainterPath fold;
    fold.moveTo(9.5, 1.5);
    fold.lineTo(9.5, 5.5);
    fold.lineTo(13.5, 5.5);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(fold);
  });
}

}  // namespace

TabIcons::TabIcons(const Palette::TabStrip& colors) { SetColors(colors); }

void TabIcons::SetColors(const Palette::TabStrip& colors) {
  // Reset first, because addPixmap adds to an icon, so a new skin would otherwise stack its
  // pixmaps onto the old ones.
  default_icon_ = QIcon();
  for (int size : {16, 32, 48}) default_icon_.addPixmap(PagePixmap(size, colors));
}

void TabIcons::Set(int tab_id, const QIcon& icon) {
  // A null icon clears the entry, so For falls back to the plain page.
  if (icon.isNull()) {
    icons_.remove(tab_id);
  } else {
    icons_.insert(tab_id, icon);
  }
}

void TabIcons::Remove(int tab_id) { icons_.remove(tab_id); }

QIcon TabIcons::For(int tab_id) const {
  const auto found = icons_.constFind(tab_id);
  return found == icons_.constEnd() ? default_icon_ : *found;
}
