/*
 * Converts between a FavoriteNode tree and the <main>/<item> favorites XML. Text writes the tree
 * out recursively through AppendItems. Parse and Read load an XmlDoc and walk it with ReadDocument
 * and ReadItems, which depend on XmlDoc's cursor: each call enters an element, steps through its
 * item children and leaves it again, so the caller's cursor is back where it was.
 */
#include "favorites/FavoritesXmlFile.h"

#include "common/XmlDoc.h"
#include "favorites/FavoritesLayout.h"

namespace favoritesxml {

namespace {

// Each child gives one item followed by favlayout::kLineBreak. For example, a favorite "A" at "x"
// gives <item IsFolder="0" name="A" addtime="">x</item>.
void AppendItems(const FavoriteNode& folder, QString* out) {
  for (const FavoriteNode& node : folder.children) {
    *out += node.is_folder ? QStringLiteral("<item IsFolder=\"1\" name=\"")
                           : QStringLiteral("<item IsFolder=\"0\" name=\"");
    *out += XmlDoc::EscapeText(node.name, true);
    *out += u"\" addtime=\"\"";
    // An empty folder is written self-closing, so it reads back as a folder without children.
    if (node.is_folder && node.children.empty()) {
      *out += u"/>";
    } else if (node.is_folder) {
      *out += u'>';
      *out += favlayout::kLineBreak;
      AppendItems(node, out);
      *out += u"</item>";
    } else {
      *out += u'>';
      *out += XmlDoc::EscapeText(node.address, false);
      *out += u"</item>";
    }
    *out += favlayout::kLineBreak;
  }
}

// The items under the cursor's main element; the cursor ends on it again.
void ReadItems(XmlDoc& doc, FavoriteNode* folder) {
  if (!doc.EnterElement()) return;
  // Items whose IsFolder is neither "1" nor "0" are passed over together with their content.
  while (doc.FindElement(u"item")) {
    const QString kind = doc.Attribute(u"IsFolder");
    if (kind == u"1") {
      FavoriteNode child = FavoriteNode::Folder(doc.Attribute(u"name"));
      // The recursion leaves the cursor on this child again, so the next FindElement moves on to
      // its next sibling.
      ReadItems(doc, &child);
      folder->children.push_back(std::move(child));
    } else if (kind == u"0") {
      // The address is trimmed, so blanks or line breaks around the text do not become part of it.
      folder->children.push_back(FavoriteNode::Favorite(doc.Attribute(u"name"), doc.ElementText().trimmed()));
    }
  }
  doc.LeaveElement();
}

std::optional<FavoriteNode> ReadDocument(XmlDoc& doc) {
  doc.ResetPosition();
  // Only the first element is looked at; a root other than <main> gives nothing rather than an
  // empty tree.
  if (!doc.FindElement() || doc.TagName() != u"main") return std::nullopt;
  FavoriteNode root = FavoriteNode::Folder({});
  ReadItems(doc, &root);
  return root;
}

}  // namespace

QString Text(const FavoriteNode& root) {
  QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<main version='2'>\r\n");
  AppendItems(root, &text);
  return text + QStringLiteral("</main>\r\n");
}

std::optional<FavoriteNode> Parse(const QString& text) {
  XmlDoc doc;
  doc.SetText(text);
  return ReadDocument(doc);
}

std::optional<FavoriteNode> Read(const QString& path) {
  XmlDoc doc;
  if (!doc.LoadFile(path)) return std::nullopt;
  return ReadDocument(doc);
}

}  // namespace favoritesxml
