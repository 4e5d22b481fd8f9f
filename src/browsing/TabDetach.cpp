/*
 * Starts another instance of the program with "/newwindow" and a tab's address as two separate
 * arguments.
 */
#include "browsing/TabDetach.h"

#include <QProcess>

DetachCommand BuildDetachCommand(const QString& program_path, const QString& address) {
  return {program_path, {QStringLiteral("/newwindow"), address}};
}

bool StartDetachedProcess(const DetachCommand& command) {
  return QProcess::startDetached(command.program, command.arguments);
}
