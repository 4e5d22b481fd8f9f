#pragma once

#include <QString>

// Where the program's own files (pages, skins, setting.ini) and the user's
// state files (options, lists, favorites, history, logs) live.
class AppFolders {
 public:
  // Settles the folders once, before anything else runs. VELLO_HOME, when
  // set, is the files folder; otherwise the program folder while it is
  // writable, else the documents folder + "/Vello". Folders made for the
  // user's files are closed to others (0700); the program folder is left as
  // it is.
  static void Initialize(const QString& program_folder);

  static QString FilesFolder();
  static QString ProgramPath(const QString& name);
  static QString FilesPath(const QString& name);

  // The rule itself, for a given program and documents folder.
  static QString ChooseFilesFolder(const QString& program_folder, const QString& documents_folder);
};
