#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

// What the page properties show of a loaded page. A script collects a
// snapshot in the page; the decisions (which size counts, how dates read)
// are made here.
struct PageFacts {
  QString title;
  QString address;
  QString content_type;  // "text/html"
  QString encoding;      // "UTF-8", "GBK"
  qint64 size_bytes = -1;  // of the document as it arrived; -1 unknown
  QDateTime modified;    // invalid when unknown
  QDateTime loaded;

  // Returns a map {title, address, contentType, characterSet, lastModified,
  // bodySize, htmlBytes, timeOrigin}; run it in a world of the program's own.
  static const QString kSnapshotScript;
  static PageFacts FromSnapshot(const QVariantMap& snapshot);

  // Label and text for each line of the properties dialog.
  QList<QPair<QString, QString>> Rows() const;
  // "12.1 KB (12,345 字节)".
  static QString SizeText(qint64 bytes);
};
