#pragma once

#include <QDialog>

class QCheckBox;

// Asks before a frame with several tabs closes ("TipClose").
class CloseFrameDialog : public QDialog {
  Q_OBJECT

 public:
  CloseFrameDialog(int tab_count, QWidget* parent = nullptr);

  // Ticked "下次不再提醒": the question is not asked again.
  bool DoNotAskAgain() const;

 private:
  QCheckBox* do_not_ask_;
};

// True when the frame may close; updates "TipClose" from the dialog.
bool ConfirmFrameClose(QWidget* frame, int tab_count, int& tip_close);
