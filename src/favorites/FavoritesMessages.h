#pragma once

#include <QString>
#include <optional>

// The favorites actions of the cross-process bus and their payloads, built
// and read here so that the views only send and apply them. Positions are
// those of the sender's buttons.
namespace favmessages {

enum Action : int {
  kMove = 0,
  kRename = 1,
  kRemove = 2,
  kAdd = 3,
  // Statuses of the network favorites session run from 4 to 13.
  kNetworkDownloaded = 9,
  kNetworkSignedOut = 13,
  kImportedFolder = 14,
  kImportedWholeTree = 15,
};

// Whether the views reload themselves from the files on this action: the
// imports and the network statuses that replace or drop the network tree.
bool RefreshesViews(int action);

struct Move {
  int type = 0;
  int source_pos = 0;
  int destination_pos = 0;
  bool is_last = false;
  friend bool operator==(const Move&, const Move&) = default;
};

struct Rename {
  int pos = 0;
  QString label;
  friend bool operator==(const Rename&, const Rename&) = default;
};

struct Remove {
  int pos = 0;
  friend bool operator==(const Remove&, const Remove&) = default;
};

// Type 3: a favorite (path, title, url); type 5: a folder (path, name);
// type 6: a favorite of the network tree with its service time.
struct Add {
  static constexpr int kFavorite = 3;
  static constexpr int kFolder = 5;
  static constexpr int kNetworkFavorite = 6;
  int type = kFavorite;
  QString path;
  QString title;
  QString url;
  QString name;
  QString create_time;
  friend bool operator==(const Add&, const Add&) = default;
};

struct ImportedFolder {
  bool local = true;
  QString name;
  friend bool operator==(const ImportedFolder&, const ImportedFolder&) = default;
};

QString Payload(const Move& move);
QString Payload(const Rename& rename);
QString Payload(const Remove& remove);
QString Payload(const Add& add);
QString Payload(const ImportedFolder& folder);
QString ImportedWholeTreePayload();

// Nothing when the payload is not of that action.
std::optional<Move> ParseMove(const QString& payload);
std::optional<Rename> ParseRename(const QString& payload);
std::optional<Remove> ParseRemove(const QString& payload);
std::optional<Add> ParseAdd(const QString& payload);
std::optional<ImportedFolder> ParseImportedFolder(const QString& payload);
bool IsImportedWholeTree(const QString& payload);

}  // namespace favmessages
