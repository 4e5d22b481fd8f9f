/*
 * Checks the text form of SyncMessage. ActionText and PropertyText must build the exact envelopes
 * that other processes expect, with CRLF line ends and payloads escaped as XML text. Parse must
 * give back the kind, number and payload of anything built this way and reject other texts, and
 * PropertyOf must read only the first property of a message.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "favorites/SyncMessage.h"

namespace {

constexpr SyncMessageKind kAction = SyncMessageKind::kAction;
constexpr SyncMessageKind kProperty = SyncMessageKind::kProperty;

TEST(SyncMessageTest, TextsAsOtherProcessesExpectThem) {
  // An action with an empty payload and no cookie becomes a self-closing element.
  EXPECT_EQ(SyncMessage::ActionText(16, "", ""),
            "<syndata type=\"1\">\r\n<action type=\"16\"/>\r\n</syndata>\r\n");
  // A property message uses syndata type 0, and the payload's '<', '>' and '&' become entities.
  EXPECT_EQ(SyncMessage::PropertyText(2, "<cookie>a&b</cookie>"),
            "<syndata type=\"0\">\r\n<property type=\"2\">&lt;cookie&gt;a&amp;b&lt;/cookie&gt;"
            "</property>\r\n</syndata>\r\n");
  // A cookie passed with an action goes out as a property line before the action line; the
  // payload's quotes are left as they are.
  EXPECT_EQ(SyncMessage::ActionText(2, "<item pos=\"1\"/>", "<cookie>c</cookie>"),
            "<syndata type=\"1\">\r\n"
            "<property type=\"2\">&lt;cookie&gt;c&lt;/cookie&gt;</property>\r\n"
            "<action type=\"2\">&lt;item pos=\"1\"/&gt;</action>\r\n</syndata>\r\n");
}

TEST(SyncMessageTest, ParseGivesBackWhatWasBuilt) {
  struct Case {
    SyncMessageKind kind;
    int number;
    QString payload;
    QString cookie;
  };
  // The payloads include line breaks, an embedded "]]>", entities and non-ASCII text, along with
  // number 0 and empty payloads, and each must come back unchanged.
  const Case cases[] = {
      {kAction, 16, "", ""},
      {kAction, 0,
       "<move type=\"1\" islast=\"0\"><srcitem pos=\"2\"/>\r\n<destitem pos=\"5\"/></move>", ""},
      {kAction, 1, "<item pos=\"3\"><lable>新名字 &amp; 'x' ]]></lable></item>",
       "<cookie>sid</cookie>"},
      {kProperty, 2, "<cookie>sid=1; path=/</cookie>", ""},
      {kProperty, 9, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload.toStdString());
    const QString text = c.kind == kAction ? SyncMessage::ActionText(c.number, c.payload, c.cookie)
                                           : SyncMessage::PropertyText(c.number, c.payload);
    const std::optional<SyncMessage> message = SyncMessage::Parse(text);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->kind, c.kind);
    EXPECT_EQ(message->number, c.number);
    EXPECT_EQ(message->payload, c.payload);
  }
}

// PropertyOf returns the text of the first property element only when its number matches, and ""
// otherwise, for a text that is not a message, and for garbage.
TEST(SyncMessageTest, PropertyOfLooksAtTheFirstPropertyOnly) {
  const QString cookie = "<cookie>sid=7</cookie>";
  struct Case {
    const char* what;
    QString text;
    int number;
    QString expected;
  };
  const Case cases[] = {
      {"the property itself", SyncMessage::PropertyText(2, cookie), 2, cookie},
      {"another number", SyncMessage::PropertyText(2, cookie), 3, ""},
      {"carried by an action", SyncMessage::ActionText(4, "", cookie), 2, cookie},
      {"an action without it", SyncMessage::ActionText(4, "", ""), 2, ""},
      {"a second property is not looked at",
       "<syndata type=\"0\"><property type=\"3\">a</property>"
       "<property type=\"2\">b</property></syndata>",
       2, ""},
      {"not a message", "<property type=\"2\">b</property>", 2, ""},
      {"garbage", "\x01\x02<", 2, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SyncMessage::PropertyOf(c.text, c.number), c.expected) << c.what;
  }
}

// Parse rejects a second root element, a wrong root element, a missing or unknown syndata type, an
// action with a missing or empty type, a lone property under type 1, and an action under type 0.
TEST(SyncMessageTest, TextsThatAreNoMessage) {
  const QString texts[] = {
      "",
      "plain text",
      "<syndata type=\"1\"><action type=\"3\">x</action></syndata><syndata/>",
      "<other type=\"1\"><action type=\"3\">x</action></other>",
      "<syndata><action type=\"3\">x</action></syndata>",
      "<syndata type=\"2\"><action type=\"3\">x</action></syndata>",
      "<syndata type=\"1\"><action>x</action></syndata>",
      "<syndata type=\"1\"><action type=\"\">x</action></syndata>",
      "<syndata type=\"1\"><property type=\"2\">x</property></syndata>",
      "<syndata type=\"0\"><action type=\"3\">x</action></syndata>",
  };
  for (const QString& text : texts) {
    EXPECT_FALSE(SyncMessage::Parse(text).has_value()) << text.toStdString();
  }
}

}  // namespace
