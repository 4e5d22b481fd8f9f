#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Favorites are named like files: "\本地收藏夹\Daily\News.url" is the favorite
// News in the local folder Daily, "\本地收藏夹\Daily" the folder itself and
// "\本地收藏夹" the root of the local tree.
namespace favpaths {

inline const QString kLocalRootName = QStringLiteral("本地收藏夹");
inline const QString kNetworkRootName = QStringLiteral("网络收藏夹");
inline const QString kFavoriteSuffix = QStringLiteral(".url");

// "\" + root name.
QString RootPath(const QString& root_name);

// The part of `path` to resolve inside the tree named `root_name`: the root
// prefix is cut when present, the root itself gives empty text. Nothing for a
// path that neither begins with a backslash nor has 2 characters.
std::optional<QStringView> Remainder(QStringView path, const QString& root_name);

// The path of a child of the folder at `folder_path`.
QString ChildPath(const QString& folder_path, const QString& name, bool is_folder);

}  // namespace favpaths
