#pragma once

#include <QList>
#include <QString>

// One task as DownLoad.xml keeps it.
struct DownloadListEntry {
  QString file_name;
  QString folder;
  qint64 size = -1;  // total length when the task was added; 0: the server gave none
  bool complete = false;
  QString referer;
  QString url;

  QString FullPath() const;
};

// The store of DownLoad.xml: CONFIG / DownLoad / ITEM, one ITEM per task with
// FileName, FileDir, Size, Complete, Quote and DownUrl in that order, written
// in GB2312 (characters outside it as character references). Every change
// takes the file's cross-process lock, reads the file as it is now, edits it
// and replaces it atomically; a file that does not parse is kept aside before
// a new one is written, and never overwritten by a change. Any thread may use
// it; the object holds nothing but the path.
class DownloadList {
 public:
  static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

  explicit DownloadList(QString path) : path_(std::move(path)) {}

  const QString& Path() const { return path_; }

  // Creates the file, or adds a missing CONFIG or DownLoad element.
  bool Open() const;
  bool Add(const DownloadListEntry& entry) const;
  // The tasks in file order: finished ones always, unfinished ones only for
  // the first instance of the program (the one that resumes them).
  QList<DownloadListEntry> Load(bool first_instance) const;
  // Every item whose folder and name make `full_path`.
  bool SetComplete(const QString& full_path, bool complete) const;
  // The first such item.
  bool Remove(const QString& full_path) const;

 private:
  QString path_;
};
