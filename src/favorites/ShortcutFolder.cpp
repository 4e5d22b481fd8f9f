/*
 * Reads a Windows favorites folder of .url and .lnk shortcuts into a FavoriteNode tree, and finds
 * that folder's path from the registry. ReadInto walks the folders recursively. ReadShortcut takes
 * a .url file's address from its InternetShortcut section, and falls back to RawAddress, which
 * scans the file's first bytes for an http address.
 */
#include "favorites/ShortcutFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "common/CodePage.h"
#include "common/IniFile.h"
#include "platform/Registry.h"

namespace shortcutfolder {

namespace {

// Limits on the length of addresses and icon paths taken from a shortcut.
constexpr qsizetype kMaxAddress = 2048;
constexpr qsizetype kMaxIconPath = 260;
constexpr qint64 kRawSearchBytes = 8192;
constexpr int kMaxDepth = 64;

const QString kShellFolders =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders");

// The address written after the first "http" of the file's first bytes, up
// to a blank, a quote, an angle bracket or a control character.
QString RawAddress(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.read(kRawSearchBytes);
  const qsizetype start = bytes.indexOf("http");
  if (start < 0) return {};
  qsizetype end = start;
  while (end < bytes.size() && end - start < kMaxAddress) {
    const unsigned char c = static_cast<unsigned char>(bytes[end]);
    if (c <= ' ' || c == '"' || c == '<' || c == '>' || c == 0x7f) break;
    ++end;
  }
  const QByteArrayView address = QByteArrayView(bytes).sliced(start, end - start);
  // Bytes that are not valid UTF-8 are decoded by codepage::FromAnsi.
  return address.isValidUtf8() ? QString::fromUtf8(address) : codepage::FromAnsi(address);
}

FavoriteNode ReadShortcut(const QFileInfo& info) {
  // chopped(4) removes ".url" or ".lnk", so "Home.url" gives "Home". ReadInto passes only names
  // longer than four characters, so the title is never empty.
  FavoriteNode favorite = FavoriteNode::Favorite(info.fileName().chopped(4), {});
  if (info.suffix().compare(u"url", Qt::CaseInsensitive) == 0) {
    const IniFile ini(info.filePath());
    favorite.address = ini.ReadString(u"InternetShortcut", u"URL").left(kMaxAddress).trimmed();
    favorite.icon = ini.ReadString(u"InternetShortcut", u"IconFile").left(kMaxIconPath);
  }
  // A .lnk file, or a .url file without a URL entry, falls back to scanning the raw bytes.
  if (favorite.address.isEmpty()) favorite.address = RawAddress(info.filePath());
  return favorite;
}

void ReadInto(const QString& folder, int depth, FavoriteNode* node) {
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                 QDir::Name | QDir::IgnoreCase | QDir::DirsFirst);
  for (const QFileInfo& entry : entries) {
    // Symbolic links are skipped, so a link cannot lead the walk into a loop or out of the folder.
    if (entry.isSymLink()) continue;
    if (entry.isDir()) {
      // Folders at the depth limit are left out together with their content.
      if (depth >= kMaxDepth) continue;
      FavoriteNode child = FavoriteNode::Folder(entry.fileName());
      ReadInto(entry.filePath(), depth + 1, &child);
      node->children.push_back(std::move(child));
      continue;
    }
    const QString suffix = entry.suffix().toLower();
    if (!entry.isFile() || (suffix != u"url" && suffix != u"lnk") || entry.fileName().size() <= 4) continue;
    FavoriteNode favorite = ReadShortcut(entry);
    // Shortcuts with no address found are left out, while empty folders are kept.
    if (!favorite.address.isEmpty()) node->children.push_back(std::move(favorite));
  }
}

}  // namespace

QString FolderFromRegistry(const platform::Registry& registry) {
  const std::optional<QString> value =
      registry.ReadString(platform::RegistryHive::kCurrentUser, kShellFolders, QStringLiteral("Favorites"));
  if (!value || value->trimmed().isEmpty()) return {};
  // Each %NAME% whose variable is set is replaced by its value, and unset ones stay as written.
  // The search resumes after the inserted text, so a value that itself contains %...% is not
  // expanded again.
  static const QRegularExpression kVariable(QStringLiteral("%([^%]+)%"));
  QString folder = value->trimmed();
  QRegularExpressionMatch match;
  qsizetype from = 0;
  while ((match = kVariable.match(folder, from)).hasMatch()) {
    const QString name = match.captured(1);
    if (!qEnvironmentVariableIsSet(name.toLocal8Bit().constData())) {
      from = match.capturedEnd();
      continue;
    }
    const QString expanded = qEnvironmentVariable(name.toLocal8Bit().constData());
    folder.replace(match.capturedStart(), match.capturedLength(), expanded);
    from = match.capturedStart() + expanded.size();
  }
  return folder;
}

FavoriteNode Read(const QString& folder) {
  FavoriteNode root = FavoriteNode::Folder({});
  // A folder that cannot be listed gives an empty root.
  ReadInto(folder, 0, &root);
  return root;
}

}  // namespace shortcutfolder
