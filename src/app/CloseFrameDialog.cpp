/*
 * Asks before a frame with several tabs closes and offers a "下次不再提醒" check box. ConfirmFrameClose
 * decides whether to ask at all, runs the dialog modally and writes the answer back into the
 * caller's TipClose value.
 */
#include "app/CloseFrameDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CloseFrameDialog::CloseFrameDialog(int tab_count, QWidget* parent)
    : QDialog(parent), do_not_ask_(new QCheckBox(QStringLiteral("下次不再提醒"), this)) {
  setObjectName(QStringLiteral("CloseFrameDialog"));
  setWindowTitle(QStringLiteral("关闭 Vello浏览器"));
  auto* text = new QLabel(QStringLiteral("当前打开了%1个标签,您确认要全部关闭他们吗?").arg(tab_count), this);
  text->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  close->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addSpacing(8);
  layout->addWidget(do_not_ask_);
  layout->addWidget(buttons);
}

bool CloseFrameDialog::DoNotAskAgain() const { return do_not_ask_->isChecked(); }

bool ConfirmFrameClose(QWidget* frame, int tab_count, int& tip_close) {
  // There is no question when TipClose is 0 or the frame has at most one tab; closing goes ahead.
  if (!tip_close || tab_count <= 1) return true;
  CloseFrameDialog dialog(tab_count, frame);
  // Cancelling leaves tip_close unchanged and refuses the close.
  if (dialog.exec() != QDialog::Accepted) return false;
  // A ticked box stores 0, so the next call returns true without asking.
  tip_close = dialog.DoNotAskAgain() ? 0 : 1;
  return true;
}
