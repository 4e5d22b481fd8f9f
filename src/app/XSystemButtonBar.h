#pragma once

#include <QWidget>

class QToolButton;

// The caption's minimise, maximise/restore and close buttons.
class XSystemButtonBar : public QWidget {
  Q_OBJECT

 public:
  explicit XSystemButtonBar(QWidget* parent = nullptr);

  // The middle button shows restore while the frame is maximised.
  void SetMaximized(bool maximized);

 signals:
  void MinimizeClicked();
  void MaximizeClicked();
  void CloseClicked();

 private:
  QToolButton* AddButton(const QString& name, const QString& tip);

  QToolButton* maximize_;
};
