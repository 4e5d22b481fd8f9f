/*
 * Shows the stored boss key in a key-sequence field and accepts only a key that converts to the
 * stored form. ChosenKey runs the field's first combination through boss_hot_key::FromKeys. accept
 * calls ChosenKey and, on failure, keeps the dialog open with a hint explaining what is needed.
 */
#include "app/BossKeyDialog.h"

#include <QDialogButtonBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/BossHotKeyCode.h"

BossKeyDialog::BossKeyDialog(int stored_key, QWidget* parent)
    : QDialog(parent), field_(new QKeySequenceEdit(this)), hint_(new QLabel(this)) {
  setObjectName(QStringLiteral("BossKeyDialog"));
  setWindowTitle(QStringLiteral("修改老板键"));
  // A stored value that ToKeys refuses leaves the field empty.
  if (const std::optional<QKeyCombination> keys = boss_hot_key::ToKeys(stored_key))
    field_->setKeySequence(QKeySequence(*keys));
  hint_->setObjectName(QStringLiteral("BossKeyHint"));
  hint_->setText(QStringLiteral("请按下新的老板键(Ctrl、Alt、Shift 或 Win 加一个键)"));
  hint_->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  // Accepted goes to the overridden accept so the check runs; rejected closes without any check.
  connect(buttons, &QDialogButtonBox::accepted, this, &BossKeyDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("老板键:"), this));
  layout->addWidget(field_);
  layout->addWidget(hint_);
  layout->addWidget(buttons);
}

std::optional<int> BossKeyDialog::ChosenKey() const {
  const QKeySequence sequence = field_->keySequence();
  if (sequence.isEmpty()) return std::nullopt;
  // Only the first combination counts: a typed sequence Ctrl+K, Ctrl+L yields Ctrl+K.
  return boss_hot_key::FromKeys(sequence[0]);
}

void BossKeyDialog::accept() {
  // The dialog stays open, and the hint is replaced with the reason.
  if (!ChosenKey()) {
    hint_->setText(QStringLiteral("这个键不能作为老板键,请同时按下 Ctrl、Alt、Shift 或 Win 与另一个键。"));
    return;
  }
  QDialog::accept();
}
