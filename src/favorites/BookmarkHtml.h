#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

#include "favorites/FavoriteNode.h"

// The HTML bookmark file most browsers read and write
// ("<!DOCTYPE NETSCAPE-Bookmark-file-1>"): folders as <DT><H3> followed by a
// <DL> list, favorites as <DT><A HREF>.
namespace bookmarkhtml {

// The file for `root`'s children: UTF-8, CR LF line ends, names, titles and
// addresses written as HTML text (entities for & < > and quotes).
QByteArray Write(const FavoriteNode& root);

// What the file holds under its first <DL>, as a folder without name.
// Lines are taken by what they are, whatever other browsers put on them:
// "<DL>" opens the list of the folder named just before (on the same line or
// a later one), "</DL>" closes it, "<DT><H3" names a folder, "<DT><A" is a
// favorite; "<DD>" descriptions, "<HR>" and anything else are passed over.
// Attributes may be quoted either way or not at all, and text may hold
// entities. Each line is UTF-8 when it is valid UTF-8, else the ANSI code
// page. Nothing when there is no <DL> line with two lines after it.
std::optional<FavoriteNode> Read(QByteArrayView bytes);

}  // namespace bookmarkhtml
