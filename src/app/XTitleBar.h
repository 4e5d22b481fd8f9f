#pragma once

#include <QWidget>

#include "appearance/Palette.h"

class QHBoxLayout;
class QLabel;
class XSystemButtonBar;

// The frame's own caption row: the program's mark, the menu bar, the caption
// text and the system buttons. Dragging its free space moves the frame, a
// double click there maximises or restores it.
class XTitleBar : public QWidget {
  Q_OBJECT

 public:
  explicit XTitleBar(QWidget* parent = nullptr);

  // The skin's colours for the program's mark.
  void SetColors(const Palette::Caption& colors);
  // Puts the menu bar between the mark and the caption text.
  void SetMenuBar(QWidget* menu_bar);
  void SetCaption(const QString& caption);
  QString Caption() const { return caption_; }
  XSystemButtonBar* SystemButtons() const { return buttons_; }

 signals:
  void MaximizeToggled();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowElidedCaption();

  QHBoxLayout* layout_;
  QLabel* mark_;
  QLabel* text_;
  XSystemButtonBar* buttons_;
  QString caption_;
};
