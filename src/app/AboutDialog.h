#pragma once

#include <QDialog>

// "关于我们": the program's name, version and copyright line.
class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent = nullptr);
};
