/*
 * Creates a fixed-height widget framed in the bars' edit colours. The object name is used as the
 * style sheet's id selector, so the rule styles this box and not its children.
 */
#include "browsing/FieldBox.h"

#include <QWidget>

QWidget* NewFieldBox(const QString& name, int height, const Palette::Bars& colors, QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setObjectName(name);
  // A plain QWidget paints no style-sheet background without this attribute.
  box->setAttribute(Qt::WA_StyledBackground);
  box->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 3px; }")
                         .arg(name, colors.edit_background.name(), colors.edit_border.name()));
  box->setFixedHeight(height);
  return box;
}
