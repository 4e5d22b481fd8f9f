#pragma once

#include <QString>
#include <QStringView>

#include "common/XmlIndex.h"

namespace xml_scan {
class AttributeCursor;
}

// The program's XML document: one UTF-16 text plus a flat index of the
// elements found in it, walked with a cursor (parent, main and child
// positions). Every edit splices the text and shifts the index, so Text() is
// at every moment exactly what SaveFile writes.
class XmlDoc {
 public:
  XmlDoc();
  ~XmlDoc();
  XmlDoc(const XmlDoc&) = delete;
  XmlDoc& operator=(const XmlDoc&) = delete;

  bool SetText(const QString& text);
  const QString& Text() const;
  bool LoadFile(const QString& path);
  // Replaces the file atomically; the documents are the user's state files,
  // so the result is readable by its owner only.
  bool SaveFile(const QString& path);
  bool IsWellFormed() const;
  // Diagnostic text of the last load, parse or save.
  const QString& ResultText() const;

  void ResetPosition();
  bool FindElement(QStringView name = {});
  bool FindChild(QStringView name = {});
  bool EnterElement();
  bool LeaveElement();

  QString TagName() const;
  QString Attribute(QStringView name) const;
  bool SetAttribute(QStringView name, QStringView value);
  bool SetAttribute(QStringView name, int value);
  bool SetChildAttribute(QStringView name, QStringView value);
  bool SetChildAttribute(QStringView name, int value);
  QString ElementText() const;
  QString ChildText() const;
  bool SetElementText(QStringView value);
  bool SetElementText(int value);
  bool SetChildText(QStringView value);
  bool SetChildText(int value);

  bool AddElement(QStringView name, QStringView value = {});
  bool AddElement(QStringView name, int value);
  bool AddChild(QStringView name, QStringView value = {});
  bool AddChild(QStringView name, int value);
  bool RemoveElement();

  // A saved cursor. It names elements by their index entries, which keep
  // their numbers through every edit; an entry freed by RemoveElement may
  // later name a newly added element.
  struct Position {
    int parent = 0;
    int main = 0;
    int child = 0;
  };
  Position SavePosition() const;
  // Puts the cursor back; false (cursor unchanged) when the saved elements
  // are gone or no longer related as they were.
  bool RestorePosition(const Position& position);

  // Moving an element: the main element of `source` is cut with all its
  // content (and the white space after it, as RemoveElement does) and
  // inserted, on a line of its own followed by CR LF, either just before the
  // main element of `before` (MoveElement) or after the last child of the
  // main element of `parent` (MoveElementToEnd; an empty-element tag parent
  // is opened). Both refuse (false, nothing changes) when a main element is
  // missing or gone, or when the target lies inside the moved element or is
  // the element itself. Index entries of the moved elements keep their
  // numbers, so other saved positions stay valid. On success the cursor
  // stands on the moved element: parent = its new parent, main = it, child = 0.
  bool MoveElement(const Position& source, const Position& before);
  bool MoveElementToEnd(const Position& source, const Position& parent);

  // True when the index describes the text exactly (links, nesting, offsets
  // and tag boundaries); for tests and fuzzing.
  bool CheckIndex() const;

  static QString EscapeText(QStringView text, bool escape_quotes);
  static QString UnescapeText(QStringView text);
  static QString DeclaredEncoding(QStringView text);
  static int CodePageOf(QStringView encoding_name);

 private:
  struct InsertPoint;

  void Parse();
  bool EnsureIndex();
  const char16_t* Chars() const { return reinterpret_cast<const char16_t*>(text_.constData()); }
  int TextLength() const { return static_cast<int>(text_.size()); }

  // Element geometry.
  QStringView NameOf(int element) const;
  int ContentStart(int element) const;
  int ContentEnd(int element) const;
  bool IsEmptyElementTag(int element) const;
  int LastChild(int element) const;
  int PreviousSibling(int element) const;
  bool IsInside(int element, int ancestor) const;
  int WhiteSpaceEnd(int offset) const;

  // Readers and writers shared by the main and child variants.
  QString TextOf(int element) const;
  bool SetTextOf(int element, QStringView value);
  bool OpenWith(int element, QStringView content, int* content_start);
  bool SetAttributeOf(int element, QStringView name, QStringView value);
  int AddElementAfter(int parent, int reference, QStringView name, QStringView value);

  // Index upkeep.
  bool Splice(int offset, int removed, QStringView inserted);
  bool NeedsLineBefore(int offset) const;
  InsertPoint AfterPoint(int element) const;
  InsertPoint AppendPoint(int parent) const;
  InsertPoint BeforePoint(int element) const;
  bool InsertElementText(int parent, const InsertPoint& point, QStringView element_text, int* element_start);
  void Link(int element, int parent, int previous);
  void Unlink(int element);
  void CutElement(int element);
  void FreeSubtree(int element);
  bool MoveTo(int element, int parent, int before);
  bool CheckChildren(int element, int* count) const;

  // The attributes of the last start tag read, so that reading several
  // attributes of one element scans its tag once. Any text change drops it.
  struct AttributeSpan {
    int name_start;
    int name_end;
    int value_start;
    int value_end;
  };
  static constexpr int kCachedAttributes = 16;
  struct AttributeCache {
    int element = 0;  // 0: nothing cached
    int count = 0;
    AttributeSpan spans[kCachedAttributes];
  };
  xml_scan::AttributeCursor AttributesOf(int element) const;
  bool CacheAttributes(int element) const;

  QString text_;
  QString result_;
  mutable AttributeCache attributes_;
  ElementIndex index_;
  int parent_ = 0;
  int main_ = 0;
  int child_ = 0;
};
