#pragma once

#include <QString>
#include <QStringView>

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

  static QString EscapeText(QStringView text, bool escape_quotes);
  static QString UnescapeText(QStringView text);
  static QString DeclaredEncoding(QStringView text);
  static int CodePageOf(QStringView encoding_name);

 private:
  // Implementation state lives here (text buffer, segmented element index,
  // cursor positions, result text).
};
