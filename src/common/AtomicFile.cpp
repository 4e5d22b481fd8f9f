/*
 * Writes whole files through QSaveFile, with an owner-only variant, and moves unreadable files
 * aside under a ".bad" name.
 */
#include "common/AtomicFile.h"

#include <QFile>
#include <QSaveFile>
#include <QtDebug>
#include <cstdio>

namespace {

bool Write(const QString& path, const QByteArray& bytes, bool owner_only, QString* error) {
  QSaveFile file(path);
  // The steps short-circuit, so commit runs only after every byte was written; without a commit
  // QSaveFile drops its temporary file and the old file stays as it was.
  const bool written =
      file.open(QIODevice::WriteOnly) &&
      (!owner_only || file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) &&
      file.write(bytes) == bytes.size() && file.commit();
  if (!written && error) *error = file.errorString();
  return written;
}

}  // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
  return Write(path, bytes, false, error);
}

bool WritePrivateFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
  return Write(path, bytes, true, error);
}

QString KeptAsidePath(const QString& path) { return path + QStringLiteral(".bad"); }

bool KeepFileAside(const QString& path) {
  const QString aside = KeptAsidePath(path);
  // rename(2) replaces an older copy in one step.
  const bool kept =
      std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0;
  // The warning is logged only when the rename worked; a failed rename just returns false.
  if (kept) {
    qWarning("%s could not be read; it was kept as %s.", qUtf8Printable(path), qUtf8Printable(aside));
  }
  return kept;
}
