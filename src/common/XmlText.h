#pragma once

#include <QString>
#include <QStringView>

// Text rules of XML values and declarations, shared by XmlDoc and the file
// codec.
namespace xml_text {

// "<", "&" and ">" become references; with `escape_quotes` also both
// quotation marks.
QString Escape(QStringView text, bool escape_quotes);

// Character references and the named references of the HTML 4.01 set plus
// "apos" are decoded; anything that is no such reference stays as written.
QString Unescape(QStringView text);

// Unescape into a buffer of at least n units; returns the end of what it
// wrote, never more than n units as every reference is longer than what it
// stands for.
char16_t* UnescapeInto(const char16_t* p, int n, char16_t* out);

// The encoding an XML declaration names, or for HTML the charset of the
// head's Content-Type meta element; empty when neither says.
QString DeclaredEncoding(QStringView text);

}  // namespace xml_text
