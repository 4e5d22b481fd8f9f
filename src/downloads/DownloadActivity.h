#pragma once

#include <QObject>
#include <QSet>

// Whether any download of the window is running: the status bar's download
// animation follows AnyActiveChanged. Lives on the user-interface thread.
class DownloadActivity : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  void SetActive(const void* task, bool active);
  bool AnyActive() const { return !active_.isEmpty(); }

 signals:
  void AnyActiveChanged(bool any_active);

 private:
  QSet<const void*> active_;
};
