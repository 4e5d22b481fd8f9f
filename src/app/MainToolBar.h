#pragma once

#include <QWidget>

class QToolButton;

// The main tool bar: back, forward, refresh (stop while loading), home and
// new tab, as plain tool buttons.
class MainToolBar : public QWidget {
  Q_OBJECT

 public:
  explicit MainToolBar(QWidget* parent = nullptr);

  void SetHistory(bool can_go_back, bool can_go_forward);
  void SetLoading(bool loading);

 signals:
  void BackClicked();
  void ForwardClicked();
  void RefreshClicked();
  void StopClicked();
  void HomeClicked();
  void NewTabClicked();

 private:
  QToolButton* AddButton(const QString& name, const QString& tip);

  QToolButton* back_;
  QToolButton* forward_;
  QToolButton* refresh_;
  bool loading_ = false;
};
