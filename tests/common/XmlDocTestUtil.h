#pragma once

#include <QString>

#include "QtPrinters.h"
#include "common/XmlDoc.h"

namespace xml_test {

// Lists the main element and its following siblings; the cursor starts on
// the first of them.
inline void OutlineFrom(XmlDoc& doc, QString* out) {
  bool first = true;
  do {
    if (!first) *out += u',';
    first = false;
    *out += doc.TagName();
    if (doc.FindChild()) {
      doc.EnterElement();
      *out += u'(';
      OutlineFrom(doc, out);
      *out += u')';
      doc.LeaveElement();
    } else if (const QString text = doc.ElementText(); !text.trimmed().isEmpty()) {
      *out += u'=' + text;
    }
  } while (doc.FindElement());
}

// The element tree as the cursor sees it: "name" for a leaf, "name=text" for
// a leaf with more than white space, "name(child,child)" for an element with children. The
// cursor is left where it was.
inline QString Outline(XmlDoc& doc) {
  const XmlDoc::Position saved = doc.SavePosition();
  QString out;
  doc.ResetPosition();
  if (doc.FindElement()) OutlineFrom(doc, &out);
  doc.RestorePosition(saved);
  return out;
}

// The text parsed afresh gives the same tree and the index agrees with it.
inline bool MatchesReparse(XmlDoc& doc) {
  XmlDoc fresh;
  fresh.SetText(doc.Text());
  return doc.CheckIndex() && fresh.CheckIndex() && Outline(fresh) == Outline(doc);
}

}  // namespace xml_test
