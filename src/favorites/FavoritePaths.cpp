/*
 * Builds and splits backslash-separated favorite paths whose first segment is the root name of a
 * tree.
 */
#include "favorites/FavoritePaths.h"

namespace favpaths {

QString RootPath(const QString& root_name) { return u'\\' + root_name; }

std::optional<QStringView> Remainder(QStringView path, const QString& root_name) {
  if (!path.startsWith(u'\\') && path.size() < 2) return std::nullopt;
  const QString root = RootPath(root_name);
  if (path == root) return QStringView();
  // A backslash must follow the root, so "\本地收藏夹2\x" does not match; "\本地收藏夹\Daily" gives "Daily",
  // and other paths come back whole.
  if (path.startsWith(root) && path.at(root.size()) == u'\\') return path.mid(root.size() + 1);
  return path;
}

QString ChildPath(const QString& folder_path, const QString& name, bool is_folder) {
  return folder_path + u'\\' + name + (is_folder ? QString() : kFavoriteSuffix);
}

}  // namespace favpaths
