/*
 * Exercises XmlDoc's editing calls on small texts, checking the exact text each edit writes and,
 * through MatchesReparse, that the element index kept during edits agrees with a fresh parse. The
 * cursor has a main element among siblings and a child position under it. FindElement,
 * EnterElement and LeaveElement move the main position, FindChild moves the child one, and most
 * edits leave the cursor on what they touched.
 */
#include <gtest/gtest.h>

#include <QString>

#include "common/XmlDoc.h"
#include "XmlDocTestUtil.h"

using xml_test::MatchesReparse;
using xml_test::Outline;

namespace {

constexpr char16_t kDeclaration[] = u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n";

// Prefixes the XML declaration with its CRLF line break, so whole texts can be compared.
QString Declared(const QString& body) { return QString::fromUtf16(kDeclaration) + body; }

// Puts the cursor on the root's first child element named `name`.
void EnterRootAndFind(XmlDoc& doc, QStringView name) {
  doc.ResetPosition();
  ASSERT_TRUE(doc.FindElement());
  ASSERT_TRUE(doc.EnterElement());
  ASSERT_TRUE(doc.FindElement(name));
}

// Moves the cursor, in document order, to the first element for which
// `wanted` holds.
template <typename Wanted>
bool Seek(XmlDoc& doc, const Wanted& wanted) {
  // Searches depth first: each sibling is tested, then its children. When a subtree misses,
  // LeaveElement returns to that sibling so that FindElement goes on to the next one.
  while (doc.FindElement()) {
    if (wanted()) return true;
    doc.EnterElement();
    if (Seek(doc, wanted)) return true;
    doc.LeaveElement();
  }
  return false;
}

bool SeekTag(XmlDoc& doc, QStringView tag) {
  doc.ResetPosition();
  return Seek(doc, [&] { return doc.TagName() == tag; });
}

// The position of the first element whose "title" attribute is `title`.
XmlDoc::Position PositionOf(XmlDoc& doc, QStringView title) {
  doc.ResetPosition();
  // ASSERT cannot be used in a function that returns a value, so a miss is only recorded, and the
  // position returned is wherever the failed search stopped.
  EXPECT_TRUE(Seek(doc, [&] { return doc.Attribute(u"title") == title; })) << title.toString().toStdString();
  return doc.SavePosition();
}

TEST(XmlDocEdit, BuildsAStoreFromItsDeclaration) {
  XmlDoc doc;
  // A declaration alone has no root, so SetText reports false but keeps the text, and AddElement
  // then places the root after it.
  EXPECT_FALSE(doc.SetText(Declared({})));
  ASSERT_TRUE(doc.AddElement(u"dir"));
  ASSERT_TRUE(doc.SetAttribute(u"id", u"root"));
  ASSERT_TRUE(doc.AddChild(u"item"));
  ASSERT_TRUE(doc.SetChildAttribute(u"title", u"中 & \"x\""));
  ASSERT_TRUE(doc.AddChild(u"n", 5));
  EXPECT_EQ(doc.Text(), Declared(u"<dir id=\"root\">\r\n<item title=\"中 &amp; &quot;x&quot;\"/>\r\n<n>5</n>\r\n"
                                 u"</dir>\r\n"_qs));
  EXPECT_TRUE(doc.IsWellFormed());
  EXPECT_TRUE(MatchesReparse(doc));

  XmlDoc fresh;
  ASSERT_TRUE(fresh.AddElement(u"root"));
  EXPECT_EQ(fresh.Text(), u"<root/>\r\n"_qs);
  EXPECT_TRUE(fresh.IsWellFormed());
}

TEST(XmlDocEdit, AddElementUnderEmptyElementTagOpensIt) {
  XmlDoc doc;
  doc.SetText(u"<r><list/></r>"_qs);
  EnterRootAndFind(doc, u"list");
  // Entering the empty <list/> gives a level with no elements. The first AddElement splits the tag
  // into start and end tags, and each later one lands after the previous, since the cursor stays
  // on the newest.
  ASSERT_TRUE(doc.EnterElement());
  for (const char16_t* name : {u"a", u"b", u"c"}) ASSERT_TRUE(doc.AddElement(name));
  EXPECT_EQ(doc.Text(), u"<r><list>\r\n<a/>\r\n<b/>\r\n<c/>\r\n</list></r>"_qs);
  EXPECT_EQ(doc.TagName(), u"c"_qs);
  EXPECT_TRUE(MatchesReparse(doc));
}

TEST(XmlDocEdit, AddElementGoesAfterTheMainElement) {
  XmlDoc doc;
  doc.SetText(u"<r>\r\n<a/>\r\n<c/>\r\n</r>"_qs);
  EnterRootAndFind(doc, u"a");
  // The new sibling goes straight after the main element, with its text escaped, and main moves
  // onto it; that is why the next FindElement reaches c.
  ASSERT_TRUE(doc.AddElement(u"b", u"x<y"));
  EXPECT_EQ(doc.Text(), u"<r>\r\n<a/>\r\n<b>x&lt;y</b>\r\n<c/>\r\n</r>"_qs);
  ASSERT_TRUE(doc.FindElement());
  EXPECT_EQ(doc.TagName(), u"c"_qs);
  EXPECT_EQ(Outline(doc), u"r(a,b=x<y,c)"_qs);
  EXPECT_TRUE(MatchesReparse(doc));
}

TEST(XmlDocEdit, AddChildKeepsOneElementPerLine) {
  struct Case {
    const char16_t* before;
    const char16_t* after;
  };
  // Whatever spacing the parent had, the child gets its own line after any existing children, and
  // the end tag starts a line. Spaces that stood before the old end tag move in front of the new
  // child.
  for (const Case& c : {
           Case{u"<r/>", u"<r>\r\n<a/>\r\n</r>"},
           Case{u"<r x='1' />", u"<r x='1' >\r\n<a/>\r\n</r>"},
           Case{u"<r></r>", u"<r>\r\n<a/>\r\n</r>"},
           Case{u"<r>\r\n</r>", u"<r>\r\n<a/>\r\n</r>"},
           Case{u"<r><b/></r>", u"<r><b/>\r\n<a/>\r\n</r>"},
           Case{u"<r>\r\n<b/>\r\n</r>", u"<r>\r\n<b/>\r\n<a/>\r\n</r>"},
           Case{u"<r>\r\n  <b/>\r\n  </r>", u"<r>\r\n  <b/>\r\n  <a/>\r\n</r>"},
           // An element that was never ended gets its end tag.
           Case{u"<q><r></q>", u"<q><r>\r\n<a/>\r\n</r></q>"},
       }) {
    XmlDoc doc;
    doc.SetText(QString::fromUtf16(c.before));
    ASSERT_TRUE(SeekTag(doc, u"r"));
    ASSERT_TRUE(doc.AddChild(u"a"));
    EXPECT_EQ(doc.Text(), QString::fromUtf16(c.after));
    EXPECT_EQ(doc.ChildText(), QString());
    EXPECT_TRUE(MatchesReparse(doc)) << doc.Text().toStdString();
  }
}

TEST(XmlDocEdit, AddChildGoesAfterTheChildPosition) {
  XmlDoc doc;
  doc.SetText(u"<r><a/><c/></r>"_qs);
  EXPECT_FALSE(doc.AddChild(u"x")) << "no main element";
  ASSERT_TRUE(doc.FindChild(u"a"));
  // The new child follows the child position instead of going to the end, and the integer becomes
  // its text.
  ASSERT_TRUE(doc.AddChild(u"b", 7));
  EXPECT_EQ(doc.Text(), u"<r><a/>\r\n<b>7</b>\r\n<c/></r>"_qs);
  EXPECT_EQ(doc.ChildText(), u"7"_qs);
  EXPECT_TRUE(MatchesReparse(doc));
}

TEST(XmlDocEdit, RefusesNamesThatWouldBreakTheText) {
  XmlDoc doc;
  doc.SetText(u"<r/>"_qs);
  doc.FindElement();
  // An empty name, one with a space, one starting with a digit, and ones carrying markup are all
  // refused by both calls, and the text stays as it was.
  for (const char16_t* name : {u"", u"a b", u"1a", u"a>", u"a=\"x\""}) {
    EXPECT_FALSE(doc.AddChild(name));
    EXPECT_FALSE(doc.SetAttribute(name, u"v"));
  }
  EXPECT_EQ(doc.Text(), u"<r/>"_qs);
}

TEST(XmlDocEdit, SetAttribute) {
  struct Case {
    const char16_t* name;
    const char16_t* value;
    const char16_t* after;
  };
  // The element quotes its attributes in three ways and has one without a value. Whichever
  // attribute is set is rewritten in place with double quotes, and a new name goes after the last
  // attribute. Values are escaped, the apostrophe included.
  for (const Case& c : {
           Case{u"a", u"x\"y", u"<r a=\"x&quot;y\" b='2' c d=4/>"},
           Case{u"b", u"<&>", u"<r a=\"1\" b=\"&lt;&amp;&gt;\" c d=4/>"},
           Case{u"c", u"v", u"<r a=\"1\" b='2' c=\"v\" d=4/>"},
           Case{u"d", u"v", u"<r a=\"1\" b='2' c d=\"v\"/>"},
           Case{u"e", u"'", u"<r a=\"1\" b='2' c d=4 e=\"&apos;\"/>"},
       }) {
    XmlDoc doc;
    doc.SetText(u"<r a=\"1\" b='2' c d=4/>"_qs);
    doc.FindElement();
    ASSERT_TRUE(doc.SetAttribute(c.name, c.value));
    EXPECT_EQ(doc.Text(), QString::fromUtf16(c.after));
    EXPECT_EQ(doc.Attribute(c.name), QString::fromUtf16(c.value));
    EXPECT_TRUE(MatchesReparse(doc));
  }
}

TEST(XmlDocEdit, SetAttributeTwiceReplacesInPlace) {
  XmlDoc doc;
  doc.SetText(u"<r><i>t</i></r>"_qs);
  EXPECT_FALSE(doc.SetAttribute(u"n", u"v")) << "no main element";
  doc.FindElement();
  EXPECT_FALSE(doc.SetChildAttribute(u"n", u"v")) << "no child element";
  ASSERT_TRUE(doc.FindChild());
  ASSERT_TRUE(doc.SetChildAttribute(u"n", u"first"));
  // The second call rewrites the same attribute instead of adding another, and the integer is
  // written in decimal.
  ASSERT_TRUE(doc.SetChildAttribute(u"n", 42));
  EXPECT_EQ(doc.Text(), u"<r><i n=\"42\">t</i></r>"_qs);
  EXPECT_EQ(doc.ChildText(), u"t"_qs);
  EXPECT_TRUE(MatchesReparse(doc));
}

TEST(XmlDocEdit, AttributeReadsFollowEdits) {
  XmlDoc doc;
  doc.SetText(u"<r a='1' b='2'><c x='9'/></r>"_qs);
  doc.FindElement();
  EXPECT_EQ(doc.Attribute(u"b"), u"2"_qs);
  ASSERT_TRUE(doc.SetAttribute(u"a", u"a much longer value"));
  EXPECT_EQ(doc.Attribute(u"b"), u"2"_qs);
  EXPECT_EQ(doc.Attribute(u"a"), u"a much longer value"_qs);
  ASSERT_TRUE(doc.FindChild());
  ASSERT_TRUE(doc.EnterElement());
  EXPECT_EQ(doc.Attribute(u"x"), u"9"_qs);
  ASSERT_TRUE(doc.RemoveElement());
  ASSERT_TRUE(doc.AddElement(u"d"));
  ASSERT_TRUE(doc.SetAttribute(u"y", 5));
  EXPECT_EQ(doc.Attribute(u"x"), QString()) << "the removed element's index entry now names another";
  EXPECT_EQ(doc.Attribute(u"y"), u"5"_qs);

  QString many = u"<r"_qs;
  for (int i = 0; i < 20; ++i) many += QStringLiteral(" a%1='%1'").arg(i);
  doc.SetText(many + u"/>"_qs);
  doc.FindElement();
  EXPECT_EQ(doc.Attribute(u"a3"), u"3"_qs);
  EXPECT_EQ(doc.Attribute(u"a19"), u"19"_qs);
}

TEST(XmlDocEdit, SetElementText) {
  struct Case {
    const char16_t* before;
    const char16_t* value;
    bool ok;
    const char16_t* after;
  };
  // Existing content is replaced whole, comments and CDATA included. An empty-element tag is
  // opened even when an attribute value holds a slash, and quotes need no escaping in text. An
  // element that has child elements is refused and left unchanged.
  for (const Case& c : {
           Case{u"<r>old</r>", u"a < b & c > d \"'", true, u"<r>a &lt; b &amp; c &gt; d \"'</r>"},
           Case{u"<r><!--c--><![CDATA[x]]></r>", u"v", true, u"<r>v</r>"},
           Case{u"<r/>", u"v", true, u"<r>v</r>"},
           Case{u"<r a='/'/>", u"v", true, u"<r a='/'>v</r>"},
           Case{u"<r/>", u"", true, u"<r></r>"},
           Case{u"<r></r>", u"", true, u"<r></r>"},
           Case{u"<r><c/></r>", u"v", false, u"<r><c/></r>"},
       }) {
    XmlDoc doc;
    doc.SetText(QString::fromUtf16(c.before));
    doc.FindElement();
    EXPECT_EQ(doc.SetElementText(c.value), c.ok);
    EXPECT_EQ(doc.Text(), QString::fromUtf16(c.after));
    if (c.ok) {
      EXPECT_EQ(doc.ElementText(), QString::fromUtf16(c.value));
    }
    EXPECT_TRUE(MatchesReparse(doc));
  }
}

TEST(XmlDocEdit, SetChildTextOnUnendedElementGivesItAnEndTag) {
  XmlDoc doc;
  doc.SetText(u"<q><r><s/></q>"_qs);
  EXPECT_FALSE(doc.SetChildText(u"v")) << "no child element";
  ASSERT_TRUE(doc.FindChild(u"r"));
  // The unended r gets an end tag right after the new text, so <s/> now stands after r.
  ASSERT_TRUE(doc.SetChildText(12));
  EXPECT_EQ(doc.Text(), u"<q><r>12</r><s/></q>"_qs);
  EXPECT_EQ(doc.ChildText(), u"12"_qs);
  EXPECT_TRUE(MatchesReparse(doc));
}

TEST(XmlDocEdit, RemoveElement) {
  struct Case {
    const char16_t* name;
    const char16_t* after;
    const char16_t* main_after;  // empty: no main position
  };
  // Removing an element takes its children and its line with it. The main position falls back to
  // the previous sibling, or to none when the first element goes.
  for (const Case& c : {
           Case{u"a", u"<r>\r\n<b/>\r\n<c><d/></c>\r\n</r>", u""},
           Case{u"b", u"<r>\r\n<a/>\r\n<c><d/></c>\r\n</r>", u"a"},
           Case{u"c", u"<r>\r\n<a/>\r\n<b/>\r\n</r>", u"b"},
       }) {
    XmlDoc doc;
    doc.SetText(u"<r>\r\n<a/>\r\n<b/>\r\n<c><d/></c>\r\n</r>"_qs);
    EnterRootAndFind(doc, c.name);
    ASSERT_TRUE(doc.RemoveElement());
    EXPECT_EQ(doc.Text(), QString::fromUtf16(c.after));
    EXPECT_EQ(doc.TagName(), QString::fromUtf16(c.main_after));
    EXPECT_TRUE(MatchesReparse(doc));
  }
}

TEST(XmlDocEdit, RemoveFirstThenFindFindsTheNewFirst) {
  XmlDoc doc;
  doc.SetText(u"<r><a/><b/><c/></r>"_qs);
  // Before any FindElement there is no main element to remove.
  EXPECT_FALSE(doc.RemoveElement());
  EnterRootAndFind(doc, u"a");
  ASSERT_TRUE(doc.RemoveElement());
  ASSERT_TRUE(doc.FindElement());
  EXPECT_EQ(doc.TagName(), u"b"_qs);
  // Freed index entries are reused by new elements.
  ASSERT_TRUE(doc.AddElement(u"x"));
  EXPECT_EQ(Outline(doc), u"r(b,x,c)"_qs);
  EXPECT_TRUE(MatchesReparse(doc));
}

TEST(XmlDocEdit, RemovingTheRootLeavesTheDeclaration) {
  XmlDoc doc;
  ASSERT_TRUE(doc.SetText(Declared(u"<r><a/></r>\r\n"_qs)));
  doc.FindElement();
  ASSERT_TRUE(doc.RemoveElement());
  EXPECT_EQ(doc.Text(), Declared({}));
  // Without a root the document is no longer well formed, yet the index must still agree with what
  // remains.
  EXPECT_FALSE(doc.IsWellFormed());
  EXPECT_TRUE(doc.CheckIndex());
}

TEST(XmlDocEdit, TextBufferGrowsByHalfPlus128) {
  XmlDoc doc;
  doc.SetText(u"<r/>"_qs);
  doc.FindElement();
  ASSERT_TRUE(doc.SetElementText(u"v"));
  const qsizetype length = doc.Text().size();
  // After the edit the text is "<r>v</r>", which is 8 units long, so the capacity is 8 + 4 + 128 =
  // 140.
  EXPECT_EQ(doc.Text().capacity(), length + length / 2 + 128);
}

// The favorites store moves entries with these.
class XmlDocMove : public ::testing::Test {
 protected:
  // The root dir holds item a, folder f1 with item b, the empty folder f2, and item c, one element
  // per line, each found by its title.
  void SetUp() override {
    doc_.SetText(Declared(
        u"<dir id=\"root\">\r\n<item title=\"a\"/>\r\n<dir title=\"f1\">\r\n<item title=\"b\"/>\r\n</dir>\r\n"
        u"<dir title=\"f2\"/>\r\n<item title=\"c\"/>\r\n</dir>\r\n"_qs));
  }
  void ExpectCursorOn(QStringView title) {
    EXPECT_EQ(doc_.Attribute(u"title"), title.toString());
    EXPECT_TRUE(MatchesReparse(doc_));
  }
  XmlDoc doc_;
};

TEST_F(XmlDocMove, BeforeASibling) {
  // Each PositionOf resets and searches from the start, so the order in which the two arguments
  // are evaluated does not change the positions. MoveElement puts the first element just before
  // the second.
  ASSERT_TRUE(doc_.MoveElement(PositionOf(doc_, u"c"), PositionOf(doc_, u"a")));
  ExpectCursorOn(u"c");
  EXPECT_EQ(doc_.Text(),
            Declared(u"<dir id=\"root\">\r\n<item title=\"c\"/>\r\n<item title=\"a\"/>\r\n<dir title=\"f1\">\r\n"
                     u"<item title=\"b\"/>\r\n</dir>\r\n<dir title=\"f2\"/>\r\n</dir>\r\n"_qs));
}

TEST_F(XmlDocMove, ToTheEndOfAnEmptyFolder) {
  // Moving into the empty f2 opens its empty-element tag. The cursor is left inside f2 on a, so
  // LeaveElement lands on f2.
  ASSERT_TRUE(doc_.MoveElementToEnd(PositionOf(doc_, u"a"), PositionOf(doc_, u"f2")));
  ExpectCursorOn(u"a");
  ASSERT_TRUE(doc_.LeaveElement());
  EXPECT_EQ(doc_.Attribute(u"title"), u"f2"_qs);
  EXPECT_EQ(doc_.Text(),
            Declared(u"<dir id=\"root\">\r\n<dir title=\"f1\">\r\n<item title=\"b\"/>\r\n</dir>\r\n"
                     u"<dir title=\"f2\">\r\n<item title=\"a\"/>\r\n</dir>\r\n<item title=\"c\"/>\r\n</dir>\r\n"_qs));
}

TEST_F(XmlDocMove, AFolderWithItsContentKeepsSavedPositions) {
  const XmlDoc::Position inner = PositionOf(doc_, u"b");
  // f1 moves with b inside it, and b's saved position still restores afterwards. Moving b out
  // again leaves f1 empty inside f2.
  ASSERT_TRUE(doc_.MoveElementToEnd(PositionOf(doc_, u"f1"), PositionOf(doc_, u"f2")));
  ExpectCursorOn(u"f1");
  EXPECT_EQ(Outline(doc_), u"dir(item,dir(dir(item)),item)"_qs);
  ASSERT_TRUE(doc_.RestorePosition(inner));
  EXPECT_EQ(doc_.Attribute(u"title"), u"b"_qs);
  ASSERT_TRUE(doc_.MoveElement(inner, PositionOf(doc_, u"a")));
  EXPECT_EQ(Outline(doc_), u"dir(item,item,dir(dir),item)"_qs);
  EXPECT_TRUE(MatchesReparse(doc_));
}

TEST_F(XmlDocMove, RefusesToMoveIntoItself) {
  const QString before = doc_.Text();
  const XmlDoc::Position folder = PositionOf(doc_, u"f1");
  // All of these are refused: moving a folder into itself or before itself, moving it before its
  // own child, and giving an empty Position on either side. None of them changes the text.
  EXPECT_FALSE(doc_.MoveElementToEnd(folder, folder));
  EXPECT_FALSE(doc_.MoveElement(folder, folder));
  EXPECT_FALSE(doc_.MoveElement(folder, PositionOf(doc_, u"b")));
  EXPECT_FALSE(doc_.MoveElementToEnd(folder, XmlDoc::Position{}));
  EXPECT_FALSE(doc_.MoveElement(XmlDoc::Position{}, folder));
  EXPECT_EQ(doc_.Text(), before);
}

TEST_F(XmlDocMove, RefusesRemovedElements) {
  const XmlDoc::Position gone = PositionOf(doc_, u"c");
  ASSERT_TRUE(doc_.RestorePosition(gone));
  ASSERT_TRUE(doc_.RemoveElement());
  EXPECT_FALSE(doc_.MoveElement(gone, PositionOf(doc_, u"a")));
  EXPECT_FALSE(doc_.RestorePosition(gone));
  EXPECT_FALSE(doc_.RestorePosition(XmlDoc::Position{0, 0, 5}));
}

TEST(XmlDocEdit, MoveBetweenElementsOnOneLine) {
  XmlDoc doc;
  doc.SetText(u"<r><a/><b/><c>x</c></r>"_qs);
  EnterRootAndFind(doc, u"c");
  const XmlDoc::Position c = doc.SavePosition();
  EnterRootAndFind(doc, u"b");
  // Moving c before b on a single line puts c on a line of its own, with breaks before and after,
  // and c keeps its text.
  ASSERT_TRUE(doc.MoveElement(c, doc.SavePosition()));
  EXPECT_EQ(doc.Text(), u"<r><a/>\r\n<c>x</c>\r\n<b/></r>"_qs);
  EXPECT_EQ(doc.ElementText(), u"x"_qs);
  EXPECT_TRUE(MatchesReparse(doc));
}

}  // namespace
