#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

#include "favorites/FavoriteNode.h"

class FavoritesStore;
class SyncChannel;

// Import of bookmark files into a favorites tree and export of a tree to
// them, with the outcomes the import dialog shows.
namespace favexchange {

enum class FileKind { kBookmarkHtml, kFavoritesXml };

enum class ImportStatus {
  kImported,
  kBadPath,      // no backslash or slash in the path
  kMissingFile,
  kBadContent,   // no list in a bookmark file, no <main> in an XML file
  kStoreFailed,  // the target file is missing, damaged or could not be written
};

// What the other processes are told after an import.
struct Notice {
  int action = 0;
  QString payload;
};

struct ImportResult {
  ImportStatus status = ImportStatus::kBadContent;
  // The folder made for the import; empty when the whole tree was replaced.
  QString folder_name;
  std::optional<Notice> notice;

  QString Message() const;
  // "导入成功" for a success, "警告" otherwise.
  QString Caption() const;
};

// "%d%02d%02d导入" of the day.
QString DatedFolderName(const QDate& day);
// "Vello%d%02d%02d%02d%02d.htm" or ".xml" in the user's desktop folder.
QString DefaultExportPath(FileKind kind, const QDateTime& now);

// Reads the file into the store: `replace` makes it the whole tree, else it
// goes into a new folder at the root named after `day`. Duplicate folders
// of one parent are merged and duplicate titles of one folder skipped.
ImportResult ImportFile(const QString& path, FileKind kind, FavoritesStore& store, bool replace,
                        const QDate& day = QDate::currentDate());
// Puts `content` into the store as an import of `base_name` would.
ImportResult ImportTree(FavoriteNode content, FavoritesStore& store, bool replace, const QString& base_name);

bool ExportFile(const QString& path, FileKind kind, const FavoritesStore& store);

// Sends the import's notice on the bus; true when there was none to send.
bool TellOtherProcesses(const ImportResult& result, SyncChannel& channel);

// Folders of one name merged into the first, favorites of a title already
// in their folder dropped, at every depth.
void MergeDuplicates(FavoriteNode* folder);
// What every import does to a tree before it is stored: duplicates merged,
// icons dropped (imported favorites keep no icon address).
void PrepareImport(FavoriteNode* folder);

}  // namespace favexchange
