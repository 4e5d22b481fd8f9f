#pragma once

#include <QString>
#include <QStringList>

// A tab dragged out of the strip goes on in a new frame of a new process:
// the program starts itself with " /newwindow " and the tab's address.
struct DetachCommand {
  QString program;
  QStringList arguments;

  bool operator==(const DetachCommand&) const = default;
};

DetachCommand BuildDetachCommand(const QString& program_path, const QString& address);

// Starts the command without waiting for it; false when it could not start.
bool StartDetachedProcess(const DetachCommand& command);
