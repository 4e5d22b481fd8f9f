#pragma once

#include <QString>
#include <QStringList>

// Where the download dialog saves a file: the checks on the folder and name
// the user confirmed, and the history of folders it offers.
namespace download_target {

inline constexpr int kMaxEarlierFolders = 6;
// The folder list's last entry, which clears the history.
QString ClearHistoryEntry();

// The message for a folder and name that cannot be used ("文件路径不能为空!",
// "文件名不能为空!", "文件名称非法!", "文件路径不能创建,请重新输入"), empty
// when they can; a missing folder is created with its parents. A valid name
// is one the safe-name rule leaves as it is.
QString Check(const QString& folder, const QString& name);

}  // namespace download_target

// The folders of cfg.ini's "DownLoad" section as the dialog uses them:
// DefPath, DownPath1 … DownPath{DownPathNum} and the DownPath flag.
struct DownloadFolderHistory {
  QString default_folder;
  QStringList earlier;
  bool confirmed = false;

  // The default folder, the earlier ones except the default, the clearing entry.
  QStringList Entries() const;
  // A folder not in the list becomes the default; the previous default joins
  // the earlier ones (the sixth place is overwritten once all are taken).
  void Confirm(const QString& folder);
  // The earlier folders are forgotten; the default stays.
  void Clear();
};
