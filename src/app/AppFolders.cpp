/*
 * Keeps the program folder and the chosen files folder in two process-wide strings that Initialize
 * fills once. The path helpers only join names onto those strings, so Initialize must run before
 * FilesFolder, ProgramPath or FilesPath return anything useful. The files folder is VELLO_HOME
 * when that is set. Otherwise a write test on cfg.ini in the program folder picks the program
 * folder, falling back to the documents folder + "/Vello".
 */
#include "app/AppFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/IniFile.h"
#include "platform/LockedFileUpdate.h"
#include "platform/PrivateFolder.h"

namespace {

QString g_program_folder;
QString g_files_folder;

QString Join(const QString& folder, const QString& name) { return folder + u'/' + name; }

}  // namespace

QString AppFolders::ChooseFilesFolder(const QString& program_folder, const QString& documents_folder) {
  const QString user_folder = Join(documents_folder, QStringLiteral("Vello"));
  // The documents subfolder is made before the test, so it exists even when the program folder
  // wins.
  platform::MakeStateFolder(user_folder);
  // Writing a harmless key tells whether the program folder can hold the user's files.
  const QString cfg_path = Join(program_folder, QStringLiteral("cfg.ini"));
  const bool written = platform::UpdateIniFileLocked(cfg_path, [](IniFile& ini) {
    ini.WriteString(QStringLiteral("Main"), QStringLiteral("reserve"), QStringLiteral("0"));
  });
  // A successful locked write proves the program folder is writable, so the user's files stay
  // beside the program.
  if (written) return program_folder;
  return user_folder;
}

void AppFolders::Initialize(const QString& program_folder) {
  // cleanPath drops a trailing separator, so Join produces a single '/' between folder and name.
  g_program_folder = QDir::cleanPath(program_folder);
  const QString home = qEnvironmentVariable("VELLO_HOME");
  if (!home.isEmpty()) {
    g_files_folder = QDir::cleanPath(home);
    platform::MakeStateFolder(g_files_folder);
  } else {
    g_files_folder = ChooseFilesFolder(
        g_program_folder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  }
  // These subfolders are made under whichever files folder was settled above.
  platform::MakeStateFolder(FilesPath(QStringLiteral("Ico")));
  platform::MakeStateFolder(FilesPath(QStringLiteral("Xiaotu")));
}

QString AppFolders::FilesFolder() { return g_files_folder; }
QString AppFolders::ProgramPath(const QString& name) { return Join(g_program_folder, name); }
QString AppFolders::FilesPath(const QString& name) { return Join(g_files_folder, name); }
