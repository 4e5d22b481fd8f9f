#pragma once

#include <QString>
#include <optional>

enum class SyncMessageKind { kProperty = 0, kAction = 1 };

// One message of the cross-process bus and its XML text:
//   <syndata type="0"> with one <property type="n">value</property>
//   <syndata type="1"> with, when the session cookie is known, a first
//                      <property type="2">cookie</property>, then one
//                      <action type="n">payload</action>
// The payload, itself often an XML text, is stored escaped as element text.
struct SyncMessage {
  static constexpr int kCookieProperty = 2;

  SyncMessageKind kind = SyncMessageKind::kAction;
  int number = 0;
  QString payload;

  static QString PropertyText(int number, const QString& value);
  // `cookie` empty: no property is repeated.
  static QString ActionText(int number, const QString& payload, const QString& cookie);
  // Empty for a text that is not a well-formed message.
  static std::optional<SyncMessage> Parse(const QString& text);
  // The text of the message's first property when that property is `number`.
  static QString PropertyOf(const QString& text, int number);
};
