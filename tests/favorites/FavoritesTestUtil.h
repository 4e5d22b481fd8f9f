#pragma once

#include <QString>

#include "QtPrinters.h"
#include "favorites/FavoriteNode.h"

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
