#pragma once

#include <QString>
#include <QStringView>

#include "common/XmlIndex.h"

struct XmlParseMessages {
  QString element;   // the first element-level message
  QString document;  // "Empty document", "No root element" or "Root element has sibling"
};

// Indexes every element of `text` into `index`, which is sized afresh.
// Errors mark entry 0 ill-formed; the index still describes every element
// that could be recognised.
XmlParseMessages ParseXml(QStringView text, ElementIndex* index);
