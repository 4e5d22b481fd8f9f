#pragma once

#include <QMenu>
#include <QWidget>

class QToolButton;

// The main tool bar: back, forward, refresh (stop while loading), home, new
// tab and the closed pages, as plain tool buttons.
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
  // The closed-pages button: its face reopens the newest, its arrow opens
  // the list, which the receiver fills.
  void ReopenClosedClicked();
  void ClosedPagesMenuShowing(QMenu* menu);
  void ClosedPagesMenuChosen(int item_id);

 private:
  QToolButton* AddButton(const QString& name, const QString& tip);

  void AddClosedPagesButton();

  QToolButton* back_;
  QToolButton* forward_;
  QToolButton* refresh_;
  bool loading_ = false;
};
