#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Parents are created as any folder of the user's; the last level is 0700.
void MakeFolder(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  if (::mkdir(native.constData(), 0700) != 0 && errno == ENOENT) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    ::mkdir(native.constData(), 0700);
  }
}

bool IsPrivateFolder(const struct stat& info) {
  return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// The runtime folder is only trusted when it is the user's own, as it should
// be. Without the variable (a process started outside the desktop session),
// the folder the session would name is taken, so that such a process meets
// the same locks as the others.
QString RuntimeCandidate() {
  QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (runtime.isEmpty()) runtime = QStringLiteral("/run/user/%1").arg(::geteuid());
  struct stat info {};
  if (::lstat(QFile::encodeName(runtime).constData(), &info) != 0) return {};
  if (!IsPrivateFolder(info)) {
    qWarning("The runtime folder %s is not private; it is not used.", qUtf8Printable(runtime));
    return {};
  }
  return runtime + QStringLiteral("/vello");
}

QString ChoosePrivateFolder() {
  const QString candidates[] = {
      RuntimeCandidate(),
      QDir::tempPath() + QStringLiteral("/vello-%1").arg(::geteuid()),
      QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
          QStringLiteral("/Vello/run"),
  };
  for (const QString& candidate : candidates) {
    if (candidate.isEmpty()) continue;
    if (EnsurePrivateFolder(candidate)) return candidate;
    qWarning("%s is not a private folder of this user; it is not used.",
             qUtf8Printable(candidate));
  }
  qWarning("No private folder for locks: cross-process locks are skipped.");
  return {};
}

}  // namespace

bool EnsurePrivateFolder(const QString& path) {
  MakeFolder(path);
  // Whoever made it, it is checked as it is now; a link is never followed.
  const int fd =
      ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  const bool ok = ::fstat(fd, &info) == 0 && IsPrivateFolder(info);
  ::close(fd);
  return ok;
}

bool MakeStateFolder(const QString& path) {
  MakeFolder(path);
  const QByteArray native = QFile::encodeName(path);
  struct stat info {};
  if (::stat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  if (info.st_uid == ::geteuid() && (info.st_mode & 077) != 0) {
    ::chmod(native.constData(), info.st_mode & 0700);
  }
  return true;
}

QString FileNamePart(const QString& name) {
  QString out = name;
  for (QChar& c : out) {
    const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                       (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u'.';
    if (!plain) c = u'_';
  }
  return out;
}

QString PrivateFolder() {
  static const QString folder = ChoosePrivateFolder();
  return folder;
}

}  // namespace platform
