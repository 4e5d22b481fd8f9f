/*
 * Moves favorites between bookmark files and a FavoritesStore. An import first checks the path. It
 * then reads the file as HTML or favorites XML, merges duplicates and clears icons. Finally it
 * either replaces the store's whole tree or adds the content as a new dated folder at the root,
 * and keeps the bus notice that TellOtherProcesses sends later. An export reads the store's tree
 * and writes it in the chosen format. ImportResult turns the status into the dialog's text.
 */
#include "favorites/FavoritesExchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <functional>

#include "common/AtomicFile.h"
#include "common/XmlFileCodec.h"
#include "favorites/BookmarkHtml.h"
#include "favorites/FavoritesMessages.h"
#include "favorites/FavoritesStore.h"
#include "favorites/FavoritesXmlFile.h"
#include "favorites/SyncChannel.h"

namespace favexchange {

namespace {

// Larger files are no bookmark files; they are refused rather than read.
constexpr qint64 kMaxImportBytes = 256LL * 1024 * 1024;

std::optional<FavoriteNode> ReadFile(const QString& path, FileKind kind) {
  // The size is checked before anything is read, and a file over 256 MiB reports bad content. XML
  // is read by path; HTML is read wholly into memory and parsed from its bytes.
  if (QFileInfo(path).size() > kMaxImportBytes) return std::nullopt;
  if (kind == FileKind::kFavoritesXml) return favoritesxml::Read(path);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return bookmarkhtml::Read(file.readAll());
}

}  // namespace

QString ImportResult::Message() const {
  switch (status) {
    case ImportStatus::kImported:
      return QStringLiteral("收藏夹导入成功!");
    case ImportStatus::kBadPath:
      return QStringLiteral("路径或者文件名无效");
    case ImportStatus::kMissingFile:
      return QStringLiteral("该文件不存在,请重新选择");
    case ImportStatus::kBadContent:
      return QStringLiteral("导入错误,该文件内容不正确!");
    case ImportStatus::kStoreFailed:
      // Falls through to the return below, which any value outside the enum also reaches.
      break;
  }
  return QStringLiteral("收藏夹文件无法写入,导入未完成!");
}

QString ImportResult::Caption() const {
  return status == ImportStatus::kImported ? QStringLiteral("导入成功") : QStringLiteral("警告");
}

// The year is unpadded and month and day are padded to two digits, so month 3 and day 5 become
// "03" and "05" after the year.
QString DatedFolderName(const QDate& day) {
  return QStringLiteral("%1%2%3导入")
      .arg(day.year())
      .arg(day.month(), 2, 10, QLatin1Char('0'))
      .arg(day.day(), 2, 10, QLatin1Char('0'));
}

QString DefaultExportPath(FileKind kind, const QDateTime& now) {
  const QDate day = now.date();
  const QTime time = now.time();
  QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (desktop.isEmpty()) desktop = QDir::homePath();
  const QString name = QStringLiteral("Vello%1%2%3%4%5")
                           .arg(day.year())
                           .arg(day.month(), 2, 10, QLatin1Char('0'))
                           .arg(day.day(), 2, 10, QLatin1Char('0'))
                           .arg(time.hour(), 2, 10, QLatin1Char('0'))
                           .arg(time.minute(), 2, 10, QLatin1Char('0'));
  // The stamp has no separators, so hour 9 and minute 7 add "0907" after the date.
  return QDir(desktop).filePath(name + QLatin1String(kind == FileKind::kBookmarkHtml ? ".htm" : ".xml"));
}

// Children move into `kept` in their first order. A favorite whose title was already seen is
// dropped even when its address differs. A later folder of a seen name hands its children to the
// first one, after that folder's own children. Folders and favorites are tracked apart, so a
// folder and a favorite of one name both stay. For example, [A{x}, t, A{y}, t] becomes [A{x, y},
// t].
void MergeDuplicates(FavoriteNode* folder) {
  std::vector<FavoriteNode> kept;
  // These are indexes into `kept`, not references, because later push_back calls can reallocate
  // it.
  QHash<QString, size_t> folders;
  QSet<QString> titles;
  for (FavoriteNode& child : folder->children) {
    if (!child.is_folder) {
      if (titles.contains(child.name)) continue;
      titles.insert(child.name);
      kept.push_back(std::move(child));
    } else if (const auto found = folders.constFind(child.name); found != folders.cend()) {
      std::vector<FavoriteNode>& into = kept[*found].children;
      std::move(child.children.begin(), child.children.end(), std::back_inserter(into));
    } else {
      folders.insert(child.name, kept.size());
      kept.push_back(std::move(child));
    }
  }
  // Runs after merging, so a folder that took in a duplicate's children is merged inside too.
  for (FavoriteNode& child : kept) {
    if (child.is_folder) MergeDuplicates(&child);
  }
  folder->children = std::move(kept);
}

void PrepareImport(FavoriteNode* folder) {
  MergeDuplicates(folder);
  std::function<void(FavoriteNode*)> clear = [&clear](FavoriteNode* node) {
    node->icon.clear();
    for (FavoriteNode& child : node->children) clear(&child);
  };
  clear(folder);
}

ImportResult ImportTree(FavoriteNode content, FavoritesStore& store, bool replace, const QString& base_name) {
  ImportResult result;
  // Starting from kStoreFailed makes every early return below report a store failure.
  result.status = ImportStatus::kStoreFailed;
  PrepareImport(&content);
  // A missing local file is first created with only a declaration; if that fails, the import
  // stops.
  if (store.Tree() == FavoritesTree::kLocal && !store.EnsureLocalStore()) return result;
  const bool local = store.Tree() == FavoritesTree::kLocal;
  if (replace) {
    if (!store.ReplaceTree(content)) return result;
    result.notice = Notice{favmessages::kImportedWholeTree, favmessages::ImportedWholeTreePayload()};
  } else {
    // The name used may carry a "(n)" suffix when the dated name is taken, so it is taken from the
    // store for the result and the notice.
    const std::optional<QString> name = store.AddImportFolder(base_name, content);
    if (!name) return result;
    result.folder_name = *name;
    result.notice =
        Notice{favmessages::kImportedFolder, favmessages::Payload(favmessages::ImportedFolder{local, *name})};
  }
  result.status = ImportStatus::kImported;
  return result;
}

ImportResult ImportFile(const QString& path, FileKind kind, FavoritesStore& store, bool replace,
                        const QDate& day) {
  ImportResult result;
  // A bare file name with neither separator is refused before the file system is asked.
  if (!path.contains(u'/') && !path.contains(u'\\')) {
    result.status = ImportStatus::kBadPath;
    return result;
  }
  if (!QFileInfo(path).isFile()) {
    result.status = ImportStatus::kMissingFile;
    return result;
  }
  std::optional<FavoriteNode> content = ReadFile(path, kind);
  if (!content) {
    result.status = ImportStatus::kBadContent;
    return result;
  }
  return ImportTree(std::move(*content), store, replace, DatedFolderName(day));
}

bool ExportFile(const QString& path, FileKind kind, const FavoritesStore& store) {
  // Nothing comes back when the store is missing or damaged, and then no file is written.
  const std::optional<FavoriteNode> tree = store.ReadTree();
  if (!tree) return false;
  const QByteArray bytes = kind == FileKind::kBookmarkHtml
                               ? bookmarkhtml::Write(*tree)
                               : xml_file_codec::Encode(favoritesxml::Text(*tree)).bytes;
  return WriteFileAtomically(path, bytes);
}

bool TellOtherProcesses(const ImportResult& result, SyncChannel& channel) {
  // A result without a notice, which every failed import has, counts as sent.
  return !result.notice || channel.SendAction(result.notice->action, result.notice->payload, true);
}

}  // namespace favexchange
