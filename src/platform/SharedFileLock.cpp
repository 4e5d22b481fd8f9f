#include "platform/SharedFileLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <unistd.h>
#include <QtDebug>

#include "platform/FileLock.h"
#include "platform/PrivateFolder.h"

namespace platform {

namespace {

// The folder through its real path, so that a linked folder meets the same lock.
QString IdentityOf(const QString& file_path) {
  const QFileInfo info(file_path);
  const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
  return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                          : folder + u'/' + info.fileName();
}

}  // namespace

SharedFileLock::SharedFileLock(const QString& file_path, std::chrono::milliseconds wait)
    : lock_path_(LockPathFor(file_path)) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + wait;
  // The holder before us removed the lock file when it let go: the lock we
  // got may be on a file no longer there, and then we open the new one.
  while (!lock_path_.isEmpty() && !held_) {
    lock_ = std::make_unique<FileLock>(lock_path_);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (!lock_->LockExclusive(std::max(left, std::chrono::milliseconds(0)))) break;
    held_ = lock_->IsStillAt(lock_path_);
  }
  if (!held_) {
    qWarning("Gave up waiting for the lock of %s; the change is skipped.", qUtf8Printable(file_path));
  }
}

// Removed while still held, so that no lock file outlives its use; a waiter
// on the removed file notices and opens a new one.
SharedFileLock::~SharedFileLock() {
  if (held_) ::unlink(QFile::encodeName(lock_path_).constData());
}

QString SharedFileLock::LockPathFor(const QString& file_path) {
  const QString folder = PrivateFolder();
  if (folder.isEmpty()) return {};
  const QString identity = IdentityOf(file_path);
  const QByteArray hash =
      QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
  // The data file's name keeps the lock folder readable for a person.
  const QString name = FileNamePart(QFileInfo(identity).fileName().left(40));
  return folder + QStringLiteral("/file-") + name + u'-' + QString::fromLatin1(hash) +
         QStringLiteral(".lock");
}

}  // namespace platform
