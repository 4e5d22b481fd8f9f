#pragma once

#include <QString>
#include <QStringView>

struct FavoriteNode;
class XmlDoc;

// The element layout shared by "LocalFav.xml" and "webfav.cache": a root
// <dir id="root">, folders <dir id name sort>, favorites <item> with the
// children id, title, url, icon, updateTime, createTime, sort; one element
// per line, lines ended by CR LF.
namespace favlayout {

inline const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
inline const QString kLineBreak = QStringLiteral("\r\n");

// The site icon address stored with a favorite added by hand: scheme and host
// of `address` + "/favicon.ico"; empty when the address has no host.
QString IconAddressFor(QStringView address);

// Adds a folder or a favorite after the cursor's main element (or last under
// its parent), as XmlDoc::AddElement does; the cursor stands on it after.
bool AddFolderElement(XmlDoc& doc, QStringView name);
bool AddFavoriteElement(XmlDoc& doc, QStringView title, QStringView address, QStringView icon);

// The text of `node` (with everything in it) as the editing calls above
// would write it, for writing many elements at once.
void AppendElementText(const FavoriteNode& node, QString* out);

// A whole file holding `root`'s children under the root element.
QString FileText(const FavoriteNode& root);

// True for a text holding an XML declaration and nothing else: the store as
// it is before its first fill.
bool IsBareDeclaration(QStringView text);

}  // namespace favlayout
