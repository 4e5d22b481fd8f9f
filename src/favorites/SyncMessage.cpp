/*
 * Builds and reads the XML texts of bus messages through XmlDoc. Writers add a root element whose
 * type attribute is the message kind, then typed children: one property, or an optional cookie
 * property followed by one action. Parse and PropertyOf walk the same path: load the text and find
 * the root, read its kind, then step into the root to the wanted child and read its type attribute
 * and text.
 */
#include "favorites/SyncMessage.h"

#include "common/XmlDoc.h"

namespace {

const QString kRoot = QStringLiteral("syndata");
const QString kProperty = QStringLiteral("property");
const QString kAction = QStringLiteral("action");
const QString kType = QStringLiteral("type");

// Empty when the current element has no type attribute or its value is not an integer.
std::optional<int> TypeAttribute(const XmlDoc& doc) {
  bool ok = false;
  const int type = doc.Attribute(kType).toInt(&ok);
  return ok ? std::optional(type) : std::nullopt;
}

// Leaves the document positioned on the root element, which TypeAttribute and FindInRoot then work
// from.
bool FindRoot(XmlDoc& doc, const QString& text) {
  return doc.SetText(text) && doc.FindElement(kRoot);
}

// From the root to its first child element named `name`.
bool FindInRoot(XmlDoc& doc, const QString& name) {
  return doc.EnterElement() && doc.FindElement(name);
}

void AddTypedChild(XmlDoc& doc, const QString& name, int type, const QString& text) {
  doc.AddChild(name, text);
  doc.SetChildAttribute(kType, type);
}

}  // namespace

QString SyncMessage::PropertyText(int number, const QString& value) {
  XmlDoc doc;
  doc.AddElement(kRoot);
  doc.SetAttribute(kType, static_cast<int>(SyncMessageKind::kProperty));
  AddTypedChild(doc, kProperty, number, value);
  return doc.Text();
}

QString SyncMessage::ActionText(int number, const QString& payload, const QString& cookie) {
  XmlDoc doc;
  doc.AddElement(kRoot);
  doc.SetAttribute(kType, static_cast<int>(SyncMessageKind::kAction));
  if (!cookie.isEmpty()) AddTypedChild(doc, kProperty, kCookieProperty, cookie);
  AddTypedChild(doc, kAction, number, payload);
  return doc.Text();
}

std::optional<SyncMessage> SyncMessage::Parse(const QString& text) {
  XmlDoc doc;
  if (!FindRoot(doc, text)) return std::nullopt;
  const std::optional<int> kind = TypeAttribute(doc);
  // A missing or non-integer kind is an empty optional, which compares unequal to both kinds and
  // is rejected along with unknown numbers.
  if (kind != static_cast<int>(SyncMessageKind::kProperty) &&
      kind != static_cast<int>(SyncMessageKind::kAction)) {
    return std::nullopt;
  }
  SyncMessage message;
  message.kind = static_cast<SyncMessageKind>(*kind);
  // In an action message this skips any leading cookie property, because the search is for the
  // first child named "action".
  const QString& element = message.kind == SyncMessageKind::kProperty ? kProperty : kAction;
  if (!FindInRoot(doc, element)) return std::nullopt;
  const std::optional<int> number = TypeAttribute(doc);
  if (!number) return std::nullopt;
  message.number = *number;
  message.payload = doc.ElementText();
  return message;
}

QString SyncMessage::PropertyOf(const QString& text, int number) {
  XmlDoc doc;
  // Only the first property is looked at. After an action message that is the cookie, so asking
  // for kCookieProperty still finds it. A property message for another number, or a text that does
  // not parse, gives empty.
  if (!FindRoot(doc, text) || !FindInRoot(doc, kProperty) || TypeAttribute(doc) != number) {
    return {};
  }
  return doc.ElementText();
}
