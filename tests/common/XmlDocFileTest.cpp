/*
 * Runs XmlDoc against files on disk. LoadFile picks an encoding from a byte order mark, the
 * declaration or a UTF-8 test and records what it did in ResultText; SaveFile writes back in the
 * declared encoding. Fixtures are walked with the same cursor calls as in-memory documents, and
 * saved copies are compared byte for byte. The utf8 helpers used for the conversions are checked
 * on their own, including a decoder fed in pieces.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "common/Utf8.h"
#include "common/XmlDoc.h"
#include "XmlDocTestUtil.h"
#include "TempDir.h"

namespace {

QString Fixture(const char* name) { return FixturePath(QStringLiteral("common/xml/") + QLatin1String(name)); }

QByteArray ReadFixture(const char* name) {
  QFile file(Fixture(name));
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

QString ChildTextOf(XmlDoc& doc, QStringView name) { return doc.FindChild(name) ? doc.ChildText() : u"<none>"_qs; }

TEST(XmlDocFile, FavoritesStoreReadsAndSavesUnchanged) {
  XmlDoc doc;
  ASSERT_TRUE(doc.LoadFile(Fixture("LocalFav.xml")));
  // A UTF-8 load reports the encoding and the number of UTF-16 units it produced.
  EXPECT_EQ(doc.ResultText(), QStringLiteral("UTF-8 to %1 wide chars ").arg(doc.Text().size()));
  ASSERT_TRUE(doc.FindElement(u"dir"));
  EXPECT_EQ(doc.Attribute(u"id"), u"root"_qs);
  ASSERT_TRUE(doc.EnterElement());
  ASSERT_TRUE(doc.FindElement(u"dir"));
  EXPECT_EQ(doc.Attribute(u"name"), u"工作 & 学习"_qs);
  ASSERT_TRUE(doc.EnterElement());
  ASSERT_TRUE(doc.FindElement(u"item"));
  EXPECT_EQ(ChildTextOf(doc, u"title"), u"百度一下，你就知道"_qs);
  EXPECT_EQ(ChildTextOf(doc, u"url"), u"http://www.baidu.com/s?wd=xml&ie=utf-8"_qs);
  ASSERT_TRUE(doc.LeaveElement());
  ASSERT_TRUE(doc.FindElement(u"item"));
  EXPECT_EQ(ChildTextOf(doc, u"title"), u"新浪 & 网易 <首页>"_qs);
  EXPECT_EQ(ChildTextOf(doc, u"icon"), QString());

  TempDir dir;
  ASSERT_TRUE(doc.SaveFile(dir.Path(u"LocalFav.xml"_qs)));
  const QByteArray original = ReadFixture("LocalFav.xml");
  // Saving an unchanged document writes back exactly the bytes that were read, so no byte order
  // mark is added to UTF-8.
  EXPECT_EQ(dir.Read(u"LocalFav.xml"_qs), original) << "no mark, same bytes";
  EXPECT_EQ(doc.ResultText(),
            QStringLiteral("UTF-8 length %1 from wide length %2 ").arg(original.size()).arg(doc.Text().size()));
}

TEST(XmlDocFile, Gb2312DownloadListKeepsItsEncoding) {
  XmlDoc doc;
  ASSERT_TRUE(doc.LoadFile(Fixture("DownLoad_gb2312.xml")));
  EXPECT_TRUE(doc.ResultText().startsWith(u"GB2312 to "_qs)) << doc.ResultText().toStdString();
  ASSERT_TRUE(doc.FindElement(u"CONFIG") && doc.EnterElement() && doc.FindElement(u"DownLoad") &&
              doc.EnterElement() && doc.FindElement(u"ITEM"));
  EXPECT_EQ(ChildTextOf(doc, u"FileName"), u"安装程序.exe"_qs);
  EXPECT_EQ(ChildTextOf(doc, u"FileDir"), u"D:\\下载"_qs);
  ASSERT_TRUE(doc.FindChild(u"Complete"));
  ASSERT_TRUE(doc.SetChildText(1));

  TempDir dir;
  ASSERT_TRUE(doc.SaveFile(dir.Path(u"DownLoad.xml"_qs)));
  QByteArray expected = ReadFixture("DownLoad_gb2312.xml");
  // The one edited value is the only difference, so the rest of the file kept its GB2312 bytes.
  expected.replace("<Complete>0</Complete>", "<Complete>1</Complete>");
  EXPECT_EQ(dir.Read(u"DownLoad.xml"_qs), expected);
  EXPECT_FALSE(doc.ResultText().contains(u"lost"_qs));

  // This emoji has no GB2312 form, so the save still succeeds but ResultText ends with a note that
  // characters were lost.
  ASSERT_TRUE(doc.SetChildText(u"\U0001F600"));
  ASSERT_TRUE(doc.SaveFile(dir.Path(u"DownLoad.xml"_qs)));
  EXPECT_TRUE(doc.ResultText().endsWith(u"(chars lost in conversion!) "_qs)) << doc.ResultText().toStdString();
}

TEST(XmlDocFile, ByteOrderMarkOverridesTheDeclaration) {
  XmlDoc doc;
  // The file carries a big-endian UTF-16 mark while its declaration names another encoding, and
  // the mark wins.
  ASSERT_TRUE(doc.LoadFile(Fixture("utf16be_says_utf8.xml")));
  EXPECT_EQ(doc.ResultText(), u"UTF-16BE endian swap "_qs);
  ASSERT_TRUE(doc.FindElement() && doc.EnterElement() && doc.FindElement(u"item"));
  EXPECT_EQ(ChildTextOf(doc, u"title"), u"大端 UTF-16"_qs);
}

TEST(XmlDocFile, NullUnitsAreDropped) {
  TempDir dir;
  // Two zero units, one inside the text and one at its end, are stripped during loading and
  // counted in ResultText.
  const QString text = u"<a>x\0y</a>\0"_qs;
  QByteArray bytes("\xFF\xFE", 2);
  bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  XmlDoc doc;
  ASSERT_TRUE(doc.LoadFile(dir.Write(u"le.xml"_qs, bytes)));
  EXPECT_EQ(doc.ResultText(), u"UTF-16LE (2 nulls removed) "_qs);
  EXPECT_EQ(doc.Text(), u"<a>xy</a>"_qs);
}

TEST(XmlDocFile, UndeclaredFilesAreTestedForUtf8) {
  struct Case {
    const char* file;
    const char16_t* encoding;
    const char16_t* title;
  };
  for (const Case& c : {Case{"undeclared_utf8.xml", u"UTF-8", u"无声明"},
                        Case{"undeclared_gbk.xml", u"ANSI", u"保存的收藏"}}) {
    XmlDoc doc;
    ASSERT_TRUE(doc.LoadFile(Fixture(c.file)));
    EXPECT_EQ(doc.ResultText(), QStringLiteral("%1 (used UTF-8 detection) to %2 wide chars ")
                                    .arg(QString::fromUtf16(c.encoding))
                                    .arg(doc.Text().size()));
    ASSERT_TRUE(doc.FindElement());
    EXPECT_EQ(ChildTextOf(doc, u"title"), QString::fromUtf16(c.title));
  }
}

TEST(XmlDocFile, TruncatedHistoryLoadsFalseButCanBeWalked) {
  XmlDoc doc;
  // LoadFile reports false when the root element has a sibling, yet the parsed part can still be
  // walked and the index stays consistent.
  EXPECT_FALSE(doc.LoadFile(Fixture("History_truncated.cache")));
  EXPECT_EQ(doc.ResultText(),
            QStringLiteral("UTF-8 to %1 wide chars Root element has sibling").arg(doc.Text().size()));
  ASSERT_TRUE(doc.FindElement(u"DomainWWW.baidu.com"));
  ASSERT_TRUE(doc.EnterElement());
  ASSERT_TRUE(doc.FindElement(u"Item"));
  ASSERT_TRUE(doc.FindElement(u"Item"));
  EXPECT_EQ(doc.Attribute(u"URL"), u"http://www.baidu.com/s?wd=a&b"_qs);
  EXPECT_EQ(doc.Attribute(u"Title"), u"搜索 \"a\""_qs);
  EXPECT_TRUE(doc.CheckIndex());
}

TEST(XmlDocFile, UnreadableFiles) {
  TempDir dir;
  XmlDoc doc;
  // An empty file fails with a result naming zero length, and Text stays empty.
  EXPECT_FALSE(doc.LoadFile(dir.Write(u"empty.xml"_qs, {})));
  EXPECT_EQ(doc.ResultText(), u"ANSI 0 length Empty document"_qs);
  EXPECT_EQ(doc.Text(), QString());

  // A missing file and a directory both fail with a non-empty, one-line result.
  for (const QString& path : {dir.Path(u"missing.xml"_qs), dir.Path()}) {
    EXPECT_FALSE(doc.LoadFile(path));
    EXPECT_FALSE(doc.ResultText().isEmpty());
    EXPECT_FALSE(doc.ResultText().contains(u'\n'));
  }
  EXPECT_FALSE(doc.SaveFile(dir.Path(u"no/such/folder/x.xml"_qs)));
  EXPECT_FALSE(doc.ResultText().isEmpty());
}

TEST(XmlDocFile, SaveFileWritesTheDeclaredEncoding) {
  static constexpr char16_t kUtf16Text[] = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>";
  struct Case {
    const char16_t* text;
    QByteArray bytes;
    const char16_t* encoding;
  };
  // With no declaration the text is written as UTF-8. Text ahead of the first tag, as in the
  // second case, or an unknown declared encoding gives the ANSI code page, where 中 is the two
  // bytes D6 D0.
  const Case cases[] = {
      {u"<a>中\U0001F600</a>", QByteArray("<a>\xE4\xB8\xAD\xF0\x9F\x98\x80</a>"), u"UTF-8"},
      {u"x<a>中</a>", QByteArray("x<a>\xD6\xD0</a>"), u"ANSI"},
      {u"<?xml version=\"1.0\" encoding=\"x-unknown\"?><a>中</a>",
       QByteArray("<?xml version=\"1.0\" encoding=\"x-unknown\"?><a>\xD6\xD0</a>"), u"x-unknown"},
      // Wide encodings get a mark, or the file could not be read back.
      {kUtf16Text, QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(kUtf16Text),
                                                       2 * (std::size(kUtf16Text) - 1)),
       u"UTF-16"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    XmlDoc doc;
    doc.SetText(QString::fromUtf16(c.text));
    ASSERT_TRUE(doc.SaveFile(dir.Path(u"out.xml"_qs)));
    EXPECT_EQ(dir.Read(u"out.xml"_qs), c.bytes) << QString::fromUtf16(c.text).toStdString();
    EXPECT_TRUE(doc.ResultText().startsWith(QString::fromUtf16(c.encoding) + u" length "_qs))
        << doc.ResultText().toStdString();
    XmlDoc reloaded;
    // Reading the file back must give the same text, so each encoding survives a round trip.
    reloaded.LoadFile(dir.Path(u"out.xml"_qs));
    EXPECT_EQ(reloaded.Text(), doc.Text());
  }
  // The documents are the user's stores: nobody else may read them.
  EXPECT_EQ(FileMode(dir.Path(u"out.xml"_qs)), 0600);
}

TEST(XmlDocUtf8, FastPathsAgreeWithTheRules) {
  const QString samples[] = {u"中文 & é \U0001F600"_qs, u"a"_qs, u"\u07FF\u0800\uFFFF"_qs};
  // Padding of 0 to 39 characters before the first sample, and 0 to 16 before the second, places
  // the multibyte sequences at many offsets. Qt's own UTF-8 conversion is the reference.
  for (int padding = 0; padding < 40; ++padding) {
    for (const QString& sample : samples) {
      const QString text = QString(padding, u'x') + sample + QString(padding % 17, u'y') + sample;
      const QByteArray bytes = utf8::Encode(text);
      EXPECT_EQ(bytes, text.toUtf8());
      EXPECT_EQ(utf8::Decode(bytes), text);
      EXPECT_TRUE(utf8::LooksLikeUtf8(bytes));
    }
  }
  EXPECT_EQ(utf8::Encode(u"\xD800x"), QByteArray("\xED\xA0\x80x")) << "a lone surrogate is written as it is";
}

TEST(XmlDocUtf8, PiecesDecodeAsTheWhole) {
  // The bytes hold a four-byte sequence in the middle and end in cut-off sequences, so the splits
  // fall inside sequences.
  const QByteArray whole = QByteArray(20, 'a') + "中\xF0\x9F\x98\x80\xE4\xB8z\xC3" + QByteArray(17, 'b') + "\xE4";
  const QString expected = utf8::Decode(whole);
  for (int piece = 1; piece <= 5; ++piece) {
    for (int first = 0; first <= whole.size(); ++first) {
      // After a first chunk of every length, the rest is fed in pieces of 1 to 5 bytes, and Finish
      // must equal decoding the whole at once.
      utf8::StreamDecoder decoder(whole.size());
      decoder.Feed(QByteArrayView(whole).first(first));
      for (qsizetype at = first; at < whole.size(); at += piece)
        decoder.Feed(QByteArrayView(whole).sliced(at, qMin<qsizetype>(piece, whole.size() - at)));
      EXPECT_EQ(decoder.Finish(), expected) << piece << " " << first;
    }
  }
}

TEST(XmlDocUtf8, InvalidSequencesBecomeQuestionMarks) {
  struct Case {
    QByteArray bytes;
    const char16_t* text;
  };
  for (const Case& c : {
           // Each byte of a cut-off or out-of-range sequence becomes one question mark, while a
           // surrogate pair written as two three-byte sequences joins into one character.
           Case{QByteArray("a\xC3"), u"a?"},
           Case{QByteArray("\xE4\xB8z"), u"??z"},
           Case{QByteArray("\xF4\x90\x80\x80"), u"????"},
           Case{QByteArray("\xFF"), u"?"},
           Case{QByteArray("\xED\xA0\x80\xED\xB0\x80"), u"\U00010000"},
           // Stray continuation bytes yield more units than first counted.
           Case{QByteArray(300, '\x80') + "ok", nullptr},
       }) {
    const QString expected = c.text ? QString::fromUtf16(c.text) : QString(300, u'?') + u"ok"_qs;
    EXPECT_EQ(utf8::Decode(c.bytes), expected);
  }
  EXPECT_TRUE(utf8::LooksLikeUtf8(QByteArray("abc\0\xFF", 5))) << "the test stops at a zero byte";
  EXPECT_FALSE(utf8::LooksLikeUtf8(QByteArray(20, 'a') + "\xC3"));
  // A lead byte with nothing after it, and a pair of bytes that starts with a continuation byte,
  // both fail the test.
  EXPECT_FALSE(utf8::LooksLikeUtf8(QByteArray(20, 'a') + "\xB1\xA3"));
  EXPECT_FALSE(utf8::LooksLikeUtf8("<a>\xD6\xD0</a>")) << "GBK whose second byte is no continuation byte";
}

}  // namespace
