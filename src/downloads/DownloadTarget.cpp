/*
 * Checks the folder and file name the user confirmed and keeps the folder history the dialog
 * lists: Entries builds the list from the default and earlier folders, Confirm moves a new folder
 * into the default place, and Clear drops the earlier ones.
 */
#include "downloads/DownloadTarget.h"

#include <QDir>

#include "downloads/DownloadFileName.h"

namespace download_target {

QString ClearHistoryEntry() { return QStringLiteral("删除下载历史记录..."); }

QString Check(const QString& folder, const QString& name) {
  if (folder.trimmed().isEmpty()) return QStringLiteral("文件路径不能为空!");
  if (name.isEmpty()) return QStringLiteral("文件名不能为空!");
  if (download_name::SafeBaseName(name).changed) return QStringLiteral("文件名称非法!");
  // mkpath checks and creates at once, so a relative folder fails before anything is made, and an
  // existing folder passes.
  if (!QDir::isAbsolutePath(folder) || !QDir().mkpath(folder)) return QStringLiteral("文件路径不能创建,请重新输入");
  return {};
}

}  // namespace download_target

QStringList DownloadFolderHistory::Entries() const {
  QStringList entries;
  if (!default_folder.isEmpty()) entries.append(default_folder);
  for (const QString& folder : earlier)
    if (folder != default_folder && !folder.isEmpty()) entries.append(folder);
  entries.append(download_target::ClearHistoryEntry());
  return entries;
}

void DownloadFolderHistory::Confirm(const QString& folder) {
  // A folder already listed, including the default or the clearing entry's own text, leaves the
  // history and the confirmed flag unchanged.
  if (Entries().contains(folder)) return;
  confirmed = true;
  // The earlier list grows to six entries; after that, each new confirm overwrites the sixth with
  // the outgoing default.
  if (earlier.size() < download_target::kMaxEarlierFolders)
    earlier.append(default_folder);
  else
    earlier.last() = default_folder;
  default_folder = folder;
}

void DownloadFolderHistory::Clear() { earlier.clear(); }
