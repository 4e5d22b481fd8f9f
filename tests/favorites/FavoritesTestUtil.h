#pragma once

#include <QString>
#include <ostream>

#include "favorites/FavoriteNode.h"

[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace favtest {

// A tree in one line: folders as name(children), favorites as title=address.
inline QString Outline(const FavoriteNode& folder) {
  QString out;
  for (const FavoriteNode& child : folder.children) {
    if (!out.isEmpty()) out += u',';
    out += child.is_folder ? child.name + u'(' + Outline(child) + u')' : child.name + u'=' + child.address;
  }
  return out;
}

}  // namespace favtest
