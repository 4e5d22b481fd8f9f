/*
 * Checks the download_name helpers. They turn a URL or a Content-Disposition header into a file
 * name, make that name usable as a single entry inside the download folder, find a name not yet
 * taken there, and describe a file by type and size. Each test is a table of inputs and expected
 * outputs.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "DownloadTestUtil.h"
#include "TempDir.h"
#include "common/CodePage.h"
#include "downloads/DownloadFileName.h"

using namespace download_name;

namespace {

struct AddressCase {
  const char* address;
  const char* name;
};

// The last path part is taken without the query, and '+' and %20 become spaces. Escapes forming
// UTF-8 are decoded, other byte escapes fall back to the ANSI code page, and malformed escapes are
// kept as written. A URL ending in '/' gives an empty name.
TEST(DownloadNameTest, FromAddressTakesTheLastPartDecoded) {
  const AddressCase cases[] = {
      {"http://a.com/dir/file.zip", "file.zip"},
      {"http://a.com/get?name=x", "get"},
      {"http://a.com/%E4%B8%AD%E6%96%87.txt", "中文.txt"},
      {"http://a.com/a+b%20c.zip", "a b c.zip"},
      {"http://a.com/%D6%D0%CE%C4.rar", "中文.rar"},  // GBK bytes: not UTF-8, read as ANSI
      {"http://a.com/bad%zz%4.txt", "bad%zz%4.txt"},
      {"http://a.com/", ""},
  };
  for (const AddressCase& c : cases) EXPECT_EQ(NameFromAddress(QString::fromUtf8(c.address)), QString::fromUtf8(c.name)) << c.address;
}

// Quoted names may hold ';' and backslash-escaped quotes, and plain names are percent-decoded. A
// filename* value wins over filename even when it comes later; its charset matches in any case,
// its language part is ignored and '+' stays literal there. A header without a name, or with an
// empty one, gives an empty name.
TEST(DownloadNameTest, FromContentDisposition) {
  const AddressCase cases[] = {
      {"attachment; filename=\"report 1.pdf\"", "report 1.pdf"},
      {"attachment; filename=report.pdf", "report.pdf"},
      {"attachment;filename=\"a;b.txt\"", "a;b.txt"},
      {"attachment; filename=\"q\\\"uote.txt\"", "q\"uote.txt"},
      {"attachment; filename=%E4%B8%AD.txt", "中.txt"},
      {"attachment; filename*=UTF-8''%E6%96%87%E4%BB%B6.zip", "文件.zip"},
      {"attachment; filename=\"fallback.zip\"; filename*=UTF-8''%E6%96%87.zip", "文.zip"},
      {"attachment; filename*=utf-8'zh'a+b.zip", "a+b.zip"},
      {"attachment; filename*=iso-8859-1''caf%E9.txt", "café.txt"},
      {"inline", ""},
      {"attachment; filename=\"\"", ""},
  };
  for (const AddressCase& c : cases)
    EXPECT_EQ(NameFromContentDisposition(QByteArray(c.address)), QString::fromUtf8(c.name)) << c.address;
  // Raw GBK bytes in a quoted name are the ANSI code page's.
  EXPECT_EQ(NameFromContentDisposition(QByteArray("attachment; filename=\"") + codepage::FromUnicode(u"下载.exe", codepage::kGbk) + '"'),
            QStringLiteral("下载.exe"));
}

struct SafeCase {
  QString given;
  QString safe;
  bool changed;
};

// Only the last path part survives, whichever slash separates it, and a drive prefix such as "C:"
// has its colon replaced. Control characters and <>|? become '_', and leading and trailing spaces
// and dots are removed. Names left empty or made only of dots fall back to a fixed default.
// Reserved device names get a '_' prefix, with or without an extension and in any case, but
// "COM10" is not reserved. changed is false only when the name passes through unaltered.
TEST(DownloadNameTest, SafeBaseNameStaysInTheFolder) {
  const SafeCase cases[] = {
      {QStringLiteral("report.pdf"), QStringLiteral("report.pdf"), false},
      {QStringLiteral("中文 文件.zip"), QStringLiteral("中文 文件.zip"), false},
      {QStringLiteral("../../etc/passwd"), QStringLiteral("passwd"), true},
      {QStringLiteral("..\\..\\boot.ini"), QStringLiteral("boot.ini"), true},
      {QStringLiteral("/etc/shadow"), QStringLiteral("shadow"), true},
      {QStringLiteral("C:\\Windows\\x.exe"), QStringLiteral("x.exe"), true},
      {QStringLiteral("C:x.exe"), QStringLiteral("C_x.exe"), true},
      {QStringLiteral(".."), QStringLiteral("未命名文件"), true},
      {QStringLiteral("dir/"), QStringLiteral("未命名文件"), true},
      {QStringLiteral(""), QStringLiteral("未命名文件"), true},
      {QStringLiteral("a\nb\tc\x01.txt"), QStringLiteral("a_b_c_.txt"), true},
      {QStringLiteral("a<b>c|d?.txt"), QStringLiteral("a_b_c_d_.txt"), true},
      {QStringLiteral(" .hidden. "), QStringLiteral("hidden"), true},
      {QStringLiteral("CON"), QStringLiteral("_CON"), true},
      {QStringLiteral("lpt1.txt"), QStringLiteral("_lpt1.txt"), true},
      {QStringLiteral("COM10.txt"), QStringLiteral("COM10.txt"), false},
  };
  for (const SafeCase& c : cases) {
    const SafeName safe = SafeBaseName(c.given);
    EXPECT_EQ(safe.name, c.safe) << c.given.toStdString();
    EXPECT_EQ(safe.changed, c.changed) << c.given.toStdString();
  }
}

// Names are cut to at most 240 UTF-8 bytes, in whole characters, keeping the last extension; 200
// three-byte characters plus ".tar.gz" would be 607 bytes. Each emoji is two UTF-16 units, so an
// even length and valid UTF-8 show that no pair was split.
TEST(DownloadNameTest, LongNamesAreCutInWholeCharactersKeepingTheExtension) {
  const QString long_chinese = QString(200, QChar(u'文')) + QStringLiteral(".tar.gz");
  const SafeName safe = SafeBaseName(long_chinese);
  EXPECT_TRUE(safe.changed);
  EXPECT_TRUE(safe.name.endsWith(u".gz"));
  EXPECT_LE(safe.name.toUtf8().size(), 240);
  EXPECT_TRUE(safe.name.startsWith(u"文文"));
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(100);  // 4 bytes each
  const SafeName cut = SafeBaseName(emoji);
  EXPECT_LE(cut.name.toUtf8().size(), 240);
  EXPECT_EQ(cut.name.size() % 2, 0);
  EXPECT_TRUE(cut.name.toUtf8().isValidUtf8());
  // A reserved device name at the limit stays within it once marked.
  const SafeName device = SafeBaseName(QStringLiteral("CON.") + QString(300, QChar(0xfffd)));
  EXPECT_TRUE(device.name.startsWith(u"_CON."));
  EXPECT_LE(device.name.toUtf8().size(), 240);
  EXPECT_EQ(SafeBaseName(device.name).name, device.name);
  // The cut name is one that can really be created, with room for "(n)".
  TempDir dir;
  // Even with "(99)" appended, the cut name must be one the file system accepts.
  QFile file(dir.Path(FreeFileName(dir.Path(), safe.name + QStringLiteral("(99)"))));
  EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
}

// Counting starts at (1) and skips taken numbers. The counter goes before the last extension only,
// or at the end when there is no extension.
TEST(DownloadNameTest, FreeNameCountsUpPastTakenNames) {
  TempDir dir;
  EXPECT_EQ(FreeFileName(dir.Path(), QStringLiteral("report.pdf")), QStringLiteral("report.pdf"));
  dir.Write(QStringLiteral("report.pdf"), "x");
  dir.Write(QStringLiteral("report(1).pdf"), "x");
  EXPECT_EQ(FreeFileName(dir.Path(), QStringLiteral("report.pdf")), QStringLiteral("report(2).pdf"));
  dir.Write(QStringLiteral("data"), "x");
  EXPECT_EQ(FreeFileName(dir.Path(), QStringLiteral("data")), QStringLiteral("data(1)"));
  dir.Write(QStringLiteral("a.tar.gz"), "x");
  EXPECT_EQ(FreeFileName(dir.Path(), QStringLiteral("a.tar.gz")), QStringLiteral("a.tar(1).gz"));
  // A dangling link takes its name too: creating the file would follow it.
  QFile::link(dir.Path(QStringLiteral("nowhere")), dir.Path(QStringLiteral("link.bin")));
  EXPECT_EQ(FreeFileName(dir.Path(), QStringLiteral("link.bin")), QStringLiteral("link(1).bin"));
}

struct TypeCase {
  const char* name;
  qint64 length;
  const char* type;
};

// TypeText gives the type name, three spaces and the size with two decimals, in KB below 1 MiB and
// in MB from there on. So 300000 / 1048576 ≈ 0.286 shows as 0.29MB, 50000 / 1024 ≈ 48.83KB, and 5
// GiB is 5120.00MB. A negative length gives empty text. Extension lookup is case-sensitive, so
// "A.EXE" gets a name built from its extension rather than the one for "setup.exe".
TEST(DownloadNameTest, TypeNamesAndTheTypeField) {
  const TypeCase cases[] = {
      {"setup.exe", 300000, "应用程序   0.29MB"},
      {"a.zip", 50000, "zip文件   48.83KB"},
      {"a.rar", 1048576, "WinRAR压缩文件   1.00MB"},
      {"A.EXE", 0, "EXE文件   0.00KB"},
      {"README", 104857, "未知文件   102.40KB"},
      {"big.iso", 5LL * 1024 * 1024 * 1024, "iso文件   5120.00MB"},
      {"a.zip", -1, ""},
  };
  for (const TypeCase& c : cases) EXPECT_EQ(TypeText(QString::fromUtf8(c.name), c.length), QString::fromUtf8(c.type)) << c.name;
  // An empty name has no type.
  EXPECT_EQ(TypeName(QString()), QString());
}

}  // namespace
