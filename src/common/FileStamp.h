#pragma once

#include <QString>
#include <QtGlobal>

// What tells one version of a file from another without reading it: which
// file (device, inode: an atomic replace makes a new one), its size and its
// times. Content kept in memory is read again when the stamp differs.
struct FileStamp {
  bool exists = false;
  quint64 device = 0;
  quint64 inode = 0;
  qint64 size = 0;
  qint64 modified_ns = 0;
  qint64 changed_ns = 0;

  static FileStamp Of(const QString& path);
  // Of an open file, so that the stamp belongs to exactly what is read from it.
  static FileStamp OfOpen(int fd);

  // File times come from a clock that ticks every few milliseconds, so a file
  // replaced twice within one tick, at the same size, on a reused inode, would
  // show the same stamp. A stamp taken a while after its file's last change
  // cannot meet that: content kept under it may be trusted until it differs.
  // The same holds for a time far ahead of the clock.
  bool IsSettled() const;

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
