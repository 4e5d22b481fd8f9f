#include "platform/SharedFileLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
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

SharedFileLock::SharedFileLock(const QString& file_path, std::chrono::milliseconds wait) {
  const QString lock_path = LockPathFor(file_path);
  if (!lock_path.isEmpty()) {
    lock_ = std::make_unique<FileLock>(lock_path);
    held_ = lock_->LockExclusive(wait);
  }
  if (!held_) qWarning("Gave up waiting for the lock of %s; the change is skipped.",
                       qUtf8Printable(file_path));
}

SharedFileLock::~SharedFileLock() = default;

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
