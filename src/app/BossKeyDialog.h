#pragma once

#include <QDialog>
#include <optional>

class QKeySequenceEdit;
class QLabel;

// "修改老板键": a hot-key field showing the stored key, "确定" and "取消".
// "确定" accepts only a key the boss key can hold (a modifier and a key).
class BossKeyDialog : public QDialog {
  Q_OBJECT

 public:
  BossKeyDialog(int stored_key, QWidget* parent = nullptr);

  // The field's key in its stored form; nothing when it cannot be stored.
  std::optional<int> ChosenKey() const;

  void accept() override;

 private:
  QKeySequenceEdit* field_;
  QLabel* hint_;
};
