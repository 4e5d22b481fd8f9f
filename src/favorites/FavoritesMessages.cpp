/*
 * Turns each bus action into a small XmlDoc payload and back again. Builders set a root element
 * with attributes and at most one child. Each parser opens the payload, checks the root tag and
 * reads integers through Number. Number's shared ok flag makes any failed conversion reject the
 * whole payload.
 */
#include "favorites/FavoritesMessages.h"

#include "common/XmlDoc.h"

namespace favmessages {

namespace {

// Reads a payload whose root element is `name`; the cursor stands on it.
bool Open(XmlDoc& doc, const QString& payload, QStringView name) {
  doc.SetText(payload);
  doc.ResetPosition();
  return doc.FindElement() && doc.TagName() == name;
}

int Number(const QString& text, bool* ok) {
  bool converted = false;
  const int value = text.toInt(&converted);
  *ok = *ok && converted;
  return value;
}

// The `pos` of the first child `name` of the main element.
int ChildPos(XmlDoc& doc, QStringView name, bool* ok) {
  // The main element is restored after each lookup, so srcitem and destitem are both sought from
  // the same place.
  const XmlDoc::Position main = doc.SavePosition();
  if (!doc.FindChild(name) || !doc.EnterElement()) {
    *ok = false;
    return 0;
  }
  const int pos = Number(doc.Attribute(u"pos"), ok);
  doc.LeaveElement();
  doc.RestorePosition(main);
  return pos;
}

}  // namespace

bool RefreshesViews(int action) {
  // Only actions 9, 13, 14 and 15 give true.
  return action == kNetworkDownloaded || action == kNetworkSignedOut || action == kImportedFolder ||
         action == kImportedWholeTree;
}

QString Payload(const Move& move) {
  XmlDoc doc;
  doc.AddElement(u"move");
  doc.SetAttribute(u"type", move.type);
  // Written as 1 or 0; ParseMove takes any nonzero number as true.
  doc.SetAttribute(u"islast", move.is_last ? 1 : 0);
  doc.AddChild(u"srcitem");
  doc.SetChildAttribute(u"pos", move.source_pos);
  doc.AddChild(u"destitem");
  doc.SetChildAttribute(u"pos", move.destination_pos);
  return doc.Text();
}

QString Payload(const Rename& rename) {
  XmlDoc doc;
  doc.AddElement(u"item");
  doc.SetAttribute(u"pos", rename.pos);
  // The child tag "lable" is what ParseRename looks for, so both sides must keep it as is.
  doc.AddChild(u"lable", rename.label);
  return doc.Text();
}

QString Payload(const Remove& remove) {
  XmlDoc doc;
  doc.AddElement(u"item");
  doc.SetAttribute(u"pos", remove.pos);
  return doc.Text();
}

QString Payload(const Add& add) {
  XmlDoc doc;
  doc.AddElement(u"create");
  doc.SetAttribute(u"type", add.type);
  doc.AddChild(u"item");
  doc.SetChildAttribute(u"path", add.path);
  // A folder carries a name, and the other types carry a title and url. createtime is written only
  // for type 6.
  if (add.type == Add::kFolder) {
    doc.SetChildAttribute(u"name", add.name);
  } else {
    doc.SetChildAttribute(u"title", add.title);
    doc.SetChildAttribute(u"url", add.url);
    if (add.type == Add::kNetworkFavorite) doc.SetChildAttribute(u"createtime", add.create_time);
  }
  return doc.Text();
}

QString Payload(const ImportedFolder& folder) {
  XmlDoc doc;
  doc.AddElement(u"create");
  // The attribute "Local" is capitalised and holds 1 or 0.
  doc.SetAttribute(u"Local", folder.local ? 1 : 0);
  doc.SetAttribute(u"name", folder.name);
  return doc.Text();
}

QString ImportedWholeTreePayload() {
  XmlDoc doc;
  // An empty root element; IsImportedWholeTree checks nothing but this tag.
  doc.AddElement(u"UpdateAll");
  return doc.Text();
}

std::optional<Move> ParseMove(const QString& payload) {
  XmlDoc doc;
  if (!Open(doc, payload, u"move")) return std::nullopt;
  bool ok = true;
  Move move;
  move.type = Number(doc.Attribute(u"type"), &ok);
  move.is_last = Number(doc.Attribute(u"islast"), &ok) != 0;
  move.source_pos = ChildPos(doc, u"srcitem", &ok);
  move.destination_pos = ChildPos(doc, u"destitem", &ok);
  if (!ok) return std::nullopt;
  return move;
}

std::optional<Rename> ParseRename(const QString& payload) {
  XmlDoc doc;
  // A payload without a lable child is refused.
  if (!Open(doc, payload, u"item") || !doc.FindChild(u"lable")) return std::nullopt;
  bool ok = true;
  Rename rename{Number(doc.Attribute(u"pos"), &ok), doc.ChildText()};
  if (!ok) return std::nullopt;
  return rename;
}

std::optional<Remove> ParseRemove(const QString& payload) {
  XmlDoc doc;
  if (!Open(doc, payload, u"item")) return std::nullopt;
  bool ok = true;
  const Remove remove{Number(doc.Attribute(u"pos"), &ok)};
  if (!ok) return std::nullopt;
  return remove;
}

std::optional<Add> ParseAdd(const QString& payload) {
  XmlDoc doc;
  if (!Open(doc, payload, u"create") || !doc.FindChild(u"item")) return std::nullopt;
  bool ok = true;
  Add add;
  add.type = Number(doc.Attribute(u"type"), &ok);
  // The type must be a number and the item child must be enterable. Any type value passes, and all
  // five attributes are read whatever the type.
  if (!ok || !doc.EnterElement()) return std::nullopt;
  add.path = doc.Attribute(u"path");
  add.title = doc.Attribute(u"title");
  add.url = doc.Attribute(u"url");
  add.name = doc.Attribute(u"name");
  add.create_time = doc.Attribute(u"createtime");
  return add;
}

std::optional<ImportedFolder> ParseImportedFolder(const QString& payload) {
  XmlDoc doc;
  if (!Open(doc, payload, u"create")) return std::nullopt;
  bool ok = true;
  // Any nonzero Local counts as the local tree; the name is taken as written.
  const ImportedFolder folder{Number(doc.Attribute(u"Local"), &ok) != 0, doc.Attribute(u"name")};
  if (!ok) return std::nullopt;
  return folder;
}

bool IsImportedWholeTree(const QString& payload) {
  XmlDoc doc;
  return Open(doc, payload, u"UpdateAll");
}

}  // namespace favmessages
