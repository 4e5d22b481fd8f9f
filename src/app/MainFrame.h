#pragma once

#include <QMainWindow>

class QWebEngineView;

// The browser's main window. Other processes find it through the frame
// directory by its frame id, the id of this process.
class MainFrame : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainFrame(QWidget* parent = nullptr);

  void OpenAddress(const QString& address);
  // Shows the frame (restoring it when minimised) and brings it forward.
  void BringForward();

 private:
  QWebEngineView* view_;
};
