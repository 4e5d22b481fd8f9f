#pragma once

#include <QString>
#include <vector>

// One folder or favorite of a favorites tree as plain values: what the views
// show and what imports and exports carry. A tree read from a store gives
// every node its path; trees read from other files leave paths empty.
struct FavoriteNode {
  bool is_folder = false;
  QString name;  // the folder's name or the favorite's title
  QString address;
  QString icon;
  QString path;
  std::vector<FavoriteNode> children;

  static FavoriteNode Folder(const QString& name, std::vector<FavoriteNode> children = {}) {
    return {true, name, {}, {}, {}, std::move(children)};
  }
  static FavoriteNode Favorite(const QString& title, const QString& address) {
    return {false, title, address, {}, {}, {}};
  }

  // Counts favorites, not folders, at every depth.
  int FavoriteCount() const {
    int count = is_folder ? 0 : 1;
    for (const FavoriteNode& child : children) count += child.FavoriteCount();
    return count;
  }
};
