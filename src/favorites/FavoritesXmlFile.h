#pragma once

#include <QString>
#include <optional>

#include "favorites/FavoriteNode.h"

// The XML favorites file another browser reads and writes: a root <main>,
// every folder and favorite an <item> with IsFolder ("1" or "0"), name and
// addtime; a favorite's address is its text, a folder's children are its
// items.
namespace favoritesxml {

// The file's text for `root`'s children (addtime written empty).
QString Text(const FavoriteNode& root);

// What the text holds under <main>, as a folder without name; nothing when
// the root element is not <main>. Items with another IsFolder are skipped.
std::optional<FavoriteNode> Parse(const QString& text);
std::optional<FavoriteNode> Read(const QString& path);

}  // namespace favoritesxml
