/*
 * Writes the favorites XML layout in two ways that must give the same text: editing calls on an
 * XmlDoc for single additions, and plain string building for whole subtrees and files. New folders
 * and items get id -1 and sort 0, and items get empty timestamp children. IconAddressFor derives
 * the icon kept with hand-added favorites. IsBareDeclaration spots a store that holds only its
 * declaration.
 */
#include "favorites/FavoritesLayout.h"

#include "common/XmlDoc.h"
#include "favorites/FavoriteNode.h"

namespace favlayout {

namespace {

const QString kTimestamp = QStringLiteral("timestamp");
const QString kNewId = QStringLiteral("-1");
const QString kNewSort = QStringLiteral("0");

void AppendChild(QStringView name, QStringView value, QString* out) {
  *out += u'<';
  *out += name;
  // An empty value gives a self-closing tag, so an item without an icon is written as "<icon/>".
  if (value.isEmpty()) {
    *out += u"/>";
  } else {
    *out += u'>';
    *out += XmlDoc::EscapeText(value, false);
    *out += u"</";
    *out += name;
    *out += u'>';
  }
  *out += kLineBreak;
}

// `start` is a folder's start tag without its closing ">".
void AppendFolderText(const QString& start, const std::vector<FavoriteNode>& children, QString* out) {
  *out += start;
  // A folder without children becomes one self-closing tag; AddImportFolder searches the document
  // text for exactly this form.
  if (children.empty()) {
    *out += u"/>";
    return;
  }
  *out += u'>';
  *out += kLineBreak;
  // Each child ends with CR LF. The closing tag gets none here; its caller adds the break.
  for (const FavoriteNode& child : children) {
    AppendElementText(child, out);
    *out += kLineBreak;
  }
  *out += u"</dir>";
}

}  // namespace

QString IconAddressFor(QStringView address) {
  const qsizetype scheme_end = address.indexOf(u"://");
  // No "://", or one at index 0, means there is no scheme and so no icon.
  if (scheme_end <= 0) return {};
  const qsizetype host_start = scheme_end + 3;
  // The host runs to the first '/', '?' or '#', or to the end. Path, query and fragment are
  // dropped, and an empty host gives nothing.
  qsizetype host_end = host_start;
  while (host_end < address.size() && address.at(host_end) != u'/' && address.at(host_end) != u'?' &&
         address.at(host_end) != u'#')
    ++host_end;
  if (host_end == host_start) return {};
  return address.left(host_end).toString() + QStringLiteral("/favicon.ico");
}

bool AddFolderElement(XmlDoc& doc, QStringView name) {
  return doc.AddElement(u"dir") && doc.SetAttribute(u"id", kNewId) && doc.SetAttribute(u"name", name) &&
         doc.SetAttribute(u"sort", kNewSort);
}

bool AddFavoriteElement(XmlDoc& doc, QStringView title, QStringView address, QStringView icon) {
  return doc.AddElement(u"item") && doc.AddChild(u"id", kNewId) && doc.AddChild(u"title", title) &&
         doc.AddChild(u"url", address) && doc.AddChild(u"icon", icon) && doc.AddChild(u"updateTime") &&
         doc.SetChildAttribute(u"dataType", kTimestamp) && doc.AddChild(u"createTime") &&
         doc.SetChildAttribute(u"dataType", kTimestamp) && doc.AddChild(u"sort", kNewSort);
}

void AppendElementText(const FavoriteNode& node, QString* out) {
  if (node.is_folder) {
    // The name sits in an attribute, so it is escaped with the flag set; id and sort are fixed
    // text.
    AppendFolderText(QStringLiteral("<dir id=\"-1\" name=\"") + XmlDoc::EscapeText(node.name, true) +
                         QStringLiteral("\" sort=\"0\""),
                     node.children, out);
    return;
  }
  *out += u"<item>";
  *out += kLineBreak;
  AppendChild(u"id", kNewId, out);
  AppendChild(u"title", node.name, out);
  AppendChild(u"url", node.address, out);
  AppendChild(u"icon", node.icon, out);
  *out += u"<updateTime dataType=\"timestamp\"/>";
  *out += kLineBreak;
  *out += u"<createTime dataType=\"timestamp\"/>";
  *out += kLineBreak;
  AppendChild(u"sort", kNewSort, out);
  *out += u"</item>";
}

QString FileText(const FavoriteNode& root) {
  QString text = kDeclaration + kLineBreak;
  AppendFolderText(QStringLiteral("<dir id=\"root\""), root.children, &text);
  return text + kLineBreak;
}

bool IsBareDeclaration(QStringView text) {
  text = text.trimmed();
  // A byte order mark left after trimming is skipped, and the rest is trimmed again.
  if (text.startsWith(QChar(0xFEFF))) text = text.mid(1).trimmed();
  if (!text.startsWith(u"<?xml")) return false;
  const qsizetype end = text.indexOf(u"?>");
  // indexOf finds the first "?>", which must end the text, so any element after the declaration
  // gives false.
  return end >= 0 && end + 2 == text.size();
}

}  // namespace favlayout
