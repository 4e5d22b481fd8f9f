/*
 * Checks XmlDoc's tolerant parser and cursor. SetText reports whether the text is well formed and
 * puts a message in ResultText, but it still builds an element index that FindElement, FindChild,
 * EnterElement and LeaveElement walk. The Outline helper turns that index into a short string such
 * as "a(b,c=1)", so each case states the recovered tree as one value. CheckIndex confirms the
 * index stays consistent after bad input, huge tags, deep nesting and edits. Static helpers for
 * escaping, encoding declarations and code page names are checked by table, and ElementIndex
 * growth is checked directly.
 */
#include <gtest/gtest.h>

#include <QString>

#include "common/XmlDoc.h"
#include "common/XmlIndex.h"
#include "XmlDocTestUtil.h"

using xml_test::Outline;

namespace {

// One tricky or malformed input, with the message, well-formedness flag and outline that SetText
// should produce; an empty result means no message.
struct ParseCase {
  const char16_t* text;
  const char16_t* result;
  bool well_formed;
  const char16_t* outline;
};

class XmlDocParseMessages : public ::testing::TestWithParam<ParseCase> {};

// The return value of SetText and IsWellFormed must agree, and even a failed parse must leave an
// index that passes CheckIndex.
TEST_P(XmlDocParseMessages, GivesMessageAndStillIndexesWhatItCan) {
  const ParseCase& c = GetParam();
  XmlDoc doc;
  EXPECT_EQ(doc.SetText(QString::fromUtf16(c.text)), c.well_formed);
  EXPECT_EQ(doc.IsWellFormed(), c.well_formed);
  EXPECT_EQ(doc.ResultText(), QString::fromUtf16(c.result));
  EXPECT_EQ(Outline(doc), QString::fromUtf16(c.outline));
  EXPECT_TRUE(doc.CheckIndex());
}

// Offsets in messages count UTF-16 units from the start of the text to the '<' of the named
// construct. In "<a><b><c/></a>" the end tag follows "<a>", "<b>" and "<c/>", so it is at 3 + 3 +
// 4 = 10. Markup-like characters inside entity values, quoted attributes, comments, CDATA and
// processing instructions must not create elements, which the well-formed case shows with outline
// "r(f)".
INSTANTIATE_TEST_SUITE_P(
    XmlDoc, XmlDocParseMessages,
    ::testing::Values(
        ParseCase{u"", u"Empty document", false, u""},
        ParseCase{u"just text", u"No root element", false, u""},
        ParseCase{u"<?xml version=\"1.0\"?><!-- only -->", u"No root element", false, u""},
        ParseCase{u"<a/><b/>", u"Root element has sibling", false, u"a,b"},
        ParseCase{u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<!DOCTYPE r [ <!ENTITY e \"x>\"> ]>\r\n"
                  u"<r a='x>y' b=\"<\"><!-- <c/> --><![CDATA[<d/>]]><?pi <e/> ?><f/></r>\r\n",
                  u"", true, u"r(f)"},
        ParseCase{u"<a></b></a>", u"No start tag for end tag 'b' at offset 3", false, u"a=</b>"},
        // Elements left open at the end give their children outwards, so the
        // document-level message wins here.
        ParseCase{u"<a><b>", u"Root element has sibling", false, u"a,b"},
        ParseCase{u"<a>", u"Element 'a' at offset 0 not ended", false, u"a"},
        ParseCase{u"<a><b><c/></a>", u"End tag 'a' at offset 10 does not match start tag 'b' at offset 3", false,
                  u"a(b,c)"},
        // Only the first element-level message survives.
        ParseCase{u"<a><b></a></c>", u"End tag 'a' at offset 6 does not match start tag 'b' at offset 3", false,
                  u"a(b)"},
        ParseCase{u"<r><a x='1", u"Element tag at offset 3 unterminated", false, u"r"},
        ParseCase{u"<a x='1", u"No root element", false, u""},
        ParseCase{u"<a></a", u"Element end tag at offset 3 unterminated", false, u"a"},
        ParseCase{u"<a><!-- x", u"Comment at offset 3 unterminated", false, u"a"},
        ParseCase{u"<a><![CDATA[x", u"CDATA Section at offset 3 unterminated", false, u"a"},
        ParseCase{u"<a><?pi x", u"Processing instruction at offset 3 unterminated", false, u"a"},
        ParseCase{u"<r/><!DOCTYPE a [ <!ENTITY x 'y'> ", u"Doctype at offset 4 unterminated", false, u"r"},
        ParseCase{u"<a><", u"tag at offset 3 unterminated", false, u"a"},
        ParseCase{u"<a><!DOC", u"tag at offset 3 unterminated", false, u"a"},
        // The declaration keyword is upper case only; other spellings stay text.
        ParseCase{u"<a><!doctype a></a>", u"Incorrect ! tag at offset 3", false, u"a=<!doctype a>"},
        ParseCase{u"<a><!Doctype a></a>", u"Incorrect ! tag at offset 3", false, u"a=<!Doctype a>"},
        ParseCase{u"<a><!doc</a>", u"Incorrect ! tag at offset 3", false, u"a=<!doc"},
        ParseCase{u"<a>< b</a>", u"Incorrect tag name character at offset 3", false, u"a=< b"},
        ParseCase{u"<a><!x></a>", u"Incorrect ! tag at offset 3", false, u"a=<!x>"},
        ParseCase{u"<a><!-x></a>", u"Incorrect comment tag at offset 3", false, u"a=<!-x>"},
        ParseCase{u"<a><![CDAT x></a>", u"Incorrect tag at offset 3", false, u"a=<![CDAT x>"}));

// "b" is never closed, so it ends at its own start tag, and "c" and "d" become later children of
// "a" rather than of "b".
TEST(XmlDocParse, UnendedElementEndsWithItsStartTagAndGivesUpItsChildren) {
  XmlDoc doc;
  doc.SetText(u"<a><b><c>1</c><d/></a>"_qs);
  ASSERT_TRUE(doc.FindElement(u"a"));
  ASSERT_TRUE(doc.FindChild(u"b"));
  // The unended element keeps no content, so its text is empty.
  EXPECT_EQ(doc.ChildText(), QString());
  // With no name, FindChild steps to the child after "b", which is now "c".
  ASSERT_TRUE(doc.FindChild());
  EXPECT_EQ(doc.ChildText(), u"1"_qs);
  EXPECT_EQ(Outline(doc), u"a(b,c=1,d)"_qs);
}

// The cut-off end tag "</u" leaves root, dir and item all open. Each ends at its start tag and its
// children surface as top-level siblings, which is why the document-level message is given.
TEST(XmlDocParse, TruncatedFileCanStillBeWalked) {
  XmlDoc doc;
  EXPECT_FALSE(doc.SetText(u"<root>\r\n<dir name=\"x\">\r\n<item><title>t</title>\r\n<url>http://a</u"_qs));
  EXPECT_EQ(doc.ResultText(), u"Root element has sibling"_qs);
  EXPECT_EQ(Outline(doc), u"root,dir,item,title=t,url"_qs);
  ASSERT_TRUE(doc.FindElement(u"dir"));
  EXPECT_EQ(doc.Attribute(u"name"), u"x"_qs);
  ASSERT_TRUE(doc.FindElement(u"title"));
  EXPECT_EQ(doc.ElementText(), u"t"_qs);
  EXPECT_TRUE(doc.CheckIndex());
}

// A requested name matches when its leading part, as long as the document's name, equals that name
// and what follows is not more of a name. So "item[2]", "item x" and "item/" find <item a='1'>,
// while "itemx" and "it" find nothing, and "item" does not stop at <items/> or <ite/>.
TEST(XmlDocParse, NameMatchesOverTheDocumentNamesLength) {
  XmlDoc doc;
  doc.SetText(u"<r><items/><item a='1'/><ite/><item a='2'/></r>"_qs);
  struct Case {
    const char16_t* name;
    const char16_t* first_a;
  };
  for (const Case& c : {Case{u"item", u"1"}, Case{u"item[2]", u"1"}, Case{u"item x", u"1"}, Case{u"item/", u"1"},
                        Case{u"items", u""}}) {
    // Each case starts from the root's first child: reset, find the root, then enter it.
    doc.ResetPosition();
    doc.FindElement();
    doc.EnterElement();
    ASSERT_TRUE(doc.FindElement(c.name)) << QString::fromUtf16(c.name).toStdString();
    EXPECT_EQ(doc.Attribute(u"a"), QString::fromUtf16(c.first_a));
  }
  doc.ResetPosition();
  doc.FindElement();
  doc.EnterElement();
  EXPECT_FALSE(doc.FindElement(u"it"));
  EXPECT_FALSE(doc.FindElement(u"itemx"));
  // Searches move forward from the cursor, so two successful searches reach the second item.
  ASSERT_TRUE(doc.FindElement(u"item"));
  ASSERT_TRUE(doc.FindElement(u"item"));
  EXPECT_EQ(doc.Attribute(u"a"), u"2"_qs);
  EXPECT_FALSE(doc.FindElement(u"item"));
  EXPECT_EQ(doc.Attribute(u"a"), u"2"_qs) << "a failed search leaves the cursor";
}

TEST(XmlDocParse, CursorMovesAndFailsWithoutMoving) {
  XmlDoc doc;
  doc.SetText(u"<r><a><x/><y/></a><b/></r>"_qs);
  // A fresh cursor has no main element, so entering or leaving fails and TagName is empty.
  EXPECT_FALSE(doc.EnterElement());
  EXPECT_FALSE(doc.LeaveElement());
  EXPECT_EQ(doc.TagName(), QString());
  ASSERT_TRUE(doc.FindChild(u"a")) << "FindChild first finds the root";
  EXPECT_EQ(doc.TagName(), u"r"_qs);
  // FindChild looks only at direct children of the main element; "x" is a grandchild.
  EXPECT_FALSE(doc.FindChild(u"x"));
  ASSERT_TRUE(doc.FindChild(u"b"));
  // Searching continues after the current child, so a second search for "b" finds nothing.
  EXPECT_FALSE(doc.FindChild(u"b"));
  ASSERT_TRUE(doc.EnterElement());
  EXPECT_EQ(doc.TagName(), u"b"_qs);
  ASSERT_TRUE(doc.LeaveElement());
  EXPECT_EQ(doc.TagName(), u"r"_qs);
  ASSERT_TRUE(doc.EnterElement());
  EXPECT_EQ(doc.TagName(), u"b"_qs) << "the child position comes back as main";

  // An object with no text set has no elements, so every lookup fails and attributes read as
  // empty.
  XmlDoc empty;
  EXPECT_FALSE(empty.FindElement());
  EXPECT_FALSE(empty.FindChild());
  EXPECT_EQ(empty.Attribute(u"a"), QString());
}

// Unlike the successful FindChild in the previous test, a failed one does not keep the root it
// passed through as main element.
TEST(XmlDocParse, FindChildWithoutMatchLeavesCursorUnchanged) {
  XmlDoc doc;
  doc.SetText(u"<r><a/></r>"_qs);
  EXPECT_FALSE(doc.FindChild(u"b"));
  EXPECT_EQ(doc.TagName(), QString());
}

// Covers hex and decimal character references, unknown or unterminated entity names kept as
// written, an unquoted value and a valueless attribute. The child text joins its pieces:
// references outside CDATA are decoded, CDATA content stays literal, and the comment and
// processing instruction add nothing.
TEST(XmlDocParse, AttributesAndTextDecodeReferences) {
  XmlDoc doc;
  doc.SetText(
      u"<r a=\"a&amp;b\" b='&#x4E2D;&#20013;' c=\"&foo; &amp\" d=x e><t>x &lt; <![CDATA[<&amp;>]]><!-- c -->"
      u"<?p?>y</t></r>"_qs);
  doc.FindElement();
  EXPECT_EQ(doc.Attribute(u"a"), u"a&b"_qs);
  EXPECT_EQ(doc.Attribute(u"b"), u"中中"_qs);
  EXPECT_EQ(doc.Attribute(u"c"), u"&foo; &amp"_qs);
  EXPECT_EQ(doc.Attribute(u"d"), u"x"_qs);
  EXPECT_EQ(doc.Attribute(u"e"), QString());
  EXPECT_EQ(doc.Attribute(u"missing"), QString());
  EXPECT_EQ(doc.ElementText(), QString()) << "an element with children has no text";
  ASSERT_TRUE(doc.FindChild());
  EXPECT_EQ(doc.ChildText(), u"x < <&amp;>y"_qs);
}

// Upper-case "&AMP;" and "&Nbsp;" decode, while pairs such as "&Eacute;" and "&eacute;" give
// distinct characters. References above U+FFFF become surrogate pairs. Zero, empty or non-digit
// bodies and values past U+10FFFF stay as written, as do ten-letter names. With leading zeros,
// eight decimal digits still decode but nine do not. A '&' with no ';' before the next '&' stays
// literal, and scanning resumes at that next '&'.
TEST(XmlDocParse, UnescapeText) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  };
  for (const Case& c : {
           Case{u"plain", u"plain"},
           Case{u"&lt;&gt;&amp;&quot;&apos;", u"<>&\"'"},
           Case{u"&AMP;&Nbsp;", u"&\u00A0"},
           Case{u"&Eacute;&eacute;&Oslash;&oslash;&lArr;&larr;&Dagger;&dagger;&THORN;&thorn;&Sigma;&sigma;",
                u"\u00C9\u00E9\u00D8\u00F8\u21D0\u2190\u2021\u2020\u00DE\u00FE\u03A3\u03C3"},
           Case{u"&euro;&hellip;&thetasym;&alefsym;", u"\u20AC\u2026\u03D1\u2135"},
           Case{u"&#x1F600;", u"\U0001F600"},
           Case{u"&#0;&#x;&#;&#12a;&#x110000;", u"&#0;&#x;&#;&#12a;&#x110000;"},
           Case{u"&abcdefghij;", u"&abcdefghij;"},
           Case{u"&#00000065;&#x0000041;&#000000065;", u"AA&#000000065;"},
           Case{u"&x&amp;", u"&x&"},
           Case{u"&中;", u"&中;"},
           Case{u"a&", u"a&"},
       }) {
    EXPECT_EQ(XmlDoc::UnescapeText(c.in), QString::fromUtf16(c.out)) << QString::fromUtf16(c.in).toStdString();
  }
}

// The second argument also escapes both quote characters; without it, quotes pass through. The
// 1000 ampersands give output five times the input length, and the last line checks the round trip
// through UnescapeText.
TEST(XmlDocParse, EscapeText) {
  EXPECT_EQ(XmlDoc::EscapeText(u"a<b>&'\"", false), u"a&lt;b&gt;&amp;'\""_qs);
  EXPECT_EQ(XmlDoc::EscapeText(u"a<b>&'\"", true), u"a&lt;b&gt;&amp;&apos;&quot;"_qs);
  const QString many(1000, u'&');
  EXPECT_EQ(XmlDoc::EscapeText(many, false), QString(many).replace(u"&"_qs, u"&amp;"_qs));
  EXPECT_EQ(XmlDoc::UnescapeText(XmlDoc::EscapeText(u"中文 & <x> \"'", true)), u"中文 & <x> \"'"_qs);
}

// The encoding comes from the XML declaration, even after a byte order mark and spaces with no
// root following. It can also come from an HTML META inside head whose http-equiv names
// content-type in any case, with spaces around '=' dropped. An encoding attribute on an element, a
// meta without http-equiv, or one in body gives nothing.
TEST(XmlDocParse, DeclaredEncoding) {
  struct Case {
    const char16_t* text;
    const char16_t* encoding;
  };
  for (const Case& c : {
           Case{u"<?xml version=\"1.0\" encoding=\"GB2312\"?><a/>", u"GB2312"},
           Case{u"\uFEFF  <?xml version='1.0' encoding='utf-8' ?>", u"utf-8"},
           Case{u"<?xml version=\"1.0\"?><a encoding=\"x\"/>", u""},
           Case{u"<a/>", u""},
           Case{u"<!DOCTYPE html><HTML><head><title>t</title>"
                u"<META http-equiv=\"content-type\" content=\"text/html; charset = big5\"></head></html>",
                u"big5"},
           Case{u"<html><head><meta name=\"x\" content=\"charset=gbk\"></head></html>", u""},
           Case{u"<html><body><meta http-equiv=\"Content-Type\" content=\"charset=gbk\"></body></html>", u""},
           Case{u"", u""},
       }) {
    EXPECT_EQ(XmlDoc::DeclaredEncoding(c.text), QString::fromUtf16(c.encoding))
        << QString::fromUtf16(c.text).toStdString();
  }
}

// An empty name maps to 0 and an unknown one to -1. Table lookups ignore case ("gb2312" and
// "GB2312"), but "UTF-32" is recognised only as spelled, and near misses such as "gb 2312" or
// "utf8" are not mapped.
TEST(XmlDocParse, CodePageOf) {
  struct Case {
    const char16_t* name;
    int code_page;
  };
  for (const Case& c : {Case{u"", 0},
                        Case{u"UTF-8", 65001},
                        Case{u"gb2312", 936},
                        Case{u"GB2312", 936},
                        Case{u"GBK", 936},
                        Case{u"utf-16", 1200},
                        Case{u"unicodeFFFE", 1201},
                        Case{u"UTF-32BE", 65005},
                        Case{u"UTF-32", 65005},
                        // Only that exact spelling names UTF-32; others go to the table.
                        Case{u"utf-32", -1},
                        Case{u"Utf-32LE", -1},
                        Case{u"_iso-2022-jp$sio", 50222},
                        Case{u"iso_646.irv:1991", 20127},
                        Case{u"extended_unix_code_packed_format_for_japanese", 51932},
                        Case{u"x-ebcdic-koreanandkoreanextended", 50933},
                        Case{u"ebcdic-cp-us", 37},
                        Case{u"gb 2312", -1},
                        Case{u"utf8", -1}}) {
    EXPECT_EQ(XmlDoc::CodePageOf(c.name), c.code_page) << QString::fromUtf16(c.name).toStdString();
  }
  // A 100-character name matches nothing and gives -1.
  EXPECT_EQ(XmlDoc::CodePageOf(QString(100, u'a')), -1);
}

// Tags longer than their bit fields in the index (22 and 10 bits).
TEST(XmlDocParse, VeryLongTagsKeepTheirLengths) {
  // 5,000,000 characters exceed the 4,194,304 that 22 bits can count, and the 2000 spaces in the
  // end tag exceed the 1024 of 10 bits.
  const QString value(5'000'000, u'v');
  const QString text = u"<r><a x=\""_qs + value + u"\">t</a"_qs + QString(2000, u' ') + u"><b/></r>"_qs;
  XmlDoc doc;
  ASSERT_TRUE(doc.SetText(text));
  ASSERT_TRUE(doc.FindChild(u"a"));
  EXPECT_EQ(doc.ChildText(), u"t"_qs);
  // Edits that shorten text after these long tags must keep the index aligned, which
  // MatchesReparse confirms against a fresh parse.
  ASSERT_TRUE(doc.SetChildText(u"new"));
  ASSERT_TRUE(doc.EnterElement());
  EXPECT_EQ(doc.Attribute(u"x").size(), value.size());
  ASSERT_TRUE(doc.SetAttribute(u"x", u"short"));
  EXPECT_EQ(doc.ElementText(), u"new"_qs);
  EXPECT_TRUE(xml_test::MatchesReparse(doc));
}

// 200,000 levels would exhaust the call stack if parsing, checking or removal recursed once per
// level.
TEST(XmlDocParse, DeepNestingNeedsNoRecursion) {
  constexpr int kDepth = 200'000;
  QString text;
  for (int i = 0; i < kDepth; ++i) text += u"<a>";
  for (int i = 0; i < kDepth; ++i) text += u"</a>";
  XmlDoc doc;
  ASSERT_TRUE(doc.SetText(text));
  EXPECT_TRUE(doc.CheckIndex());
  ASSERT_TRUE(doc.FindElement());
  // Removing the only root leaves no text at all.
  ASSERT_TRUE(doc.RemoveElement());
  EXPECT_EQ(doc.Text(), QString());
  EXPECT_TRUE(doc.CheckIndex());
}

TEST(XmlDocParse, ManyUnmatchedEndTagsInDeepNesting) {
  // Each stray end tag is looked up among 100000 open elements.
  QString text = u"<r>"_qs;
  for (int i = 0; i < 100'000; ++i) text += u"<a>";
  for (int i = 0; i < 100'000; ++i) text += u"</b>";
  text += u"</r>";
  XmlDoc doc;
  EXPECT_FALSE(doc.SetText(text));
  // The first stray "</b>" follows "<r>" and 100,000 "<a>" tags, so its offset is 3 + 3 × 100,000
  // = 300003; only that first message is kept.
  EXPECT_EQ(doc.ResultText(), u"No start tag for end tag 'b' at offset 300003"_qs);
  EXPECT_TRUE(doc.CheckIndex());
}

TEST(XmlDocIndex, SizedFromTextAndGrownByHalfAtMostOneSegment) {
  ElementIndex index;
  // SizeFor reserves one slot per 64 characters plus 8, so 6400 / 64 + 8 = 108.
  index.SizeFor(6400);
  EXPECT_EQ(index.Capacity(), 6400 / 64 + 8);
  // Numbering of free slots starts at 1, not 0.
  EXPECT_EQ(index.NextFree(), 1);
  while (index.NextFree() < 108) index.Append();
  // Filling all 108 slots and appending once more grows capacity by half, to 108 + 54 = 162.
  index.Append();
  EXPECT_EQ(index.Capacity(), 108 + 54);
  while (index.NextFree() < 200'000) index.Append();
  const int before = index.Capacity();
  while (index.NextFree() < before) index.Append();
  // Beyond 200,000 slots, half the capacity is more than 65536, so growth is capped at 65536.
  index.Append();
  EXPECT_EQ(index.Capacity(), before + 65536);
}

}  // namespace
