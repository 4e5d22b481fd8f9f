#include "app/AboutDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutDialog"));
  setWindowTitle(QStringLiteral("关于我们"));
  auto* name = new QLabel(QStringLiteral("<b>Vello 浏览器</b>"), this);
  QFont large = name->font();
  // Scales the label's own font, so a 9 pt default becomes 12.6 pt.
  large.setPointSizeF(large.pointSizeF() * 1.4);
  name->setFont(large);
  auto* version_line = new QLabel(QStringLiteral("版本 ") + QStringLiteral(VELLO_VERSION), this);
  // The object name lets the version label be found by name.
  version_line->setObjectName(QStringLiteral("AboutVersion"));
  auto* copyright = new QLabel(QStringLiteral("Copyright © Vello 开发者。保留所有权利。"), this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 14);
  layout->addWidget(name);
  layout->addWidget(version_line);
  layout->addWidget(copyright);
  layout->addSpacing(10);
  layout->addWidget(buttons);
}
