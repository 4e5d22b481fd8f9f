/*
 * Tests IniFile. Lookups follow platform-like rules: names compare without case, the first match
 * wins and blanks are trimmed. ReadInt parses strictly, and ReadSection cuts its list to a buffer
 * size. Edits keep every other line of the file, and names that would not read back are refused.
 * Files in any encoding are read and rewritten as UTF-8 through a replace that leaves no temporary
 * file and gives owner-only permissions. The tests also cover batches of edits, oversized files
 * set aside, reads that notice outside changes, and readers and writers on several threads.
 */
#include "common/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <climits>
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TempDir.h"
#include "common/AtomicFile.h"

namespace {

// The default returned for a missing key, distinct from every expected value, so a missing key can
// be told apart from an empty value.
const QString kMissing = QStringLiteral("<missing>");

class IniFileTest : public ::testing::Test {
 protected:
  IniFile WithText(const QByteArray& bytes) { return IniFile(dir_.Write(QStringLiteral("test.ini"), bytes)); }
  QByteArray FileBytes() const { return dir_.Read(QStringLiteral("test.ini")); }
  QString FilePath() const { return dir_.Path(QStringLiteral("test.ini")); }

  TempDir dir_;
};

struct LookupCase {
  const char* what;
  QByteArray text;
  const char* section;
  const char* key;
  QString expected;
};

TEST_F(IniFileTest, LooksUpKeysLikeThePlatform) {
  // Only the first occurrence of a section is searched, and within it the first line whose name
  // matches decides. That is why a bare "k" line hides a later "k=1", and why "y" in a repeated
  // [MAIN] is not found.
  const std::vector<LookupCase> cases = {
      {"names compare without case", "[Main]\nHomeType=2\n", "mAIN", "hometype", "2"},
      {"first key wins", "[Main]\nx=1\nX=2\n", "Main", "x", "1"},
      {"first section wins", "[Main]\nx=1\n[MAIN]\nx=2\ny=3\n", "main", "y", kMissing},
      {"blanks around names and values go", "  [ Main ]  \n\t key \t=  a b  \r\n", "Main", "key", "a b"},
      {"the value runs from the first =", "[s]\nk=a=b\n", "s", "k", "a=b"},
      {"an empty value is a value", "[s]\nk=\n", "s", "k", ""},
      {"a line without = has no value", "[s]\nk\n", "s", "k", kMissing},
      {"a key line without = still hides later ones", "[s]\nk\nk=1\n", "s", "k", kMissing},
      {"comments are not keys", "[s]\n;k=1\n", "s", ";k", kMissing},
      {"lines before any section belong to none", "k=1\n[s]\n", "s", "k", kMissing},
      {"a header without ] is a key line", "[s]\n[t=1\n", "s", "[t", "1"},
      {"a name ends at the last ]", "[http://[::1]/]\nk=v\n", "http://[::1]/", "k", "v"},
      {"keys of the next section are not found", "[a]\n[b]\nk=1\n", "a", "k", kMissing},
      {"an empty section name finds nothing", "[]\nk=1\n", "", "k", kMissing},
      {"quotes are kept", "[s]\nk=\"q\"\n", "s", "k", "\"q\""},
      {"zero characters are ordinary", QByteArray("[s]\nk=a\0b\n", 10), "s", "k",
       QString::fromUtf16(u"a\0b", 3)},
      {"a missing file reads as empty", {}, "s", "k", kMissing},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A null text means no file exists at all.
    const IniFile ini = c.text.isNull() ? IniFile(dir_.Path(QStringLiteral("none.ini"))) : WithText(c.text);
    EXPECT_EQ(ini.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), kMissing), c.expected);
  }
}

// Blanks around the value and a sign are accepted. Trailing text, hex, an empty value and
// out-of-range numbers all give the default. INT_MIN is accepted, while 2147483648 is one past
// INT_MAX and is rejected.
TEST_F(IniFileTest, ReadsWholeDecimalNumbersOnly) {
  const IniFile ini = WithText(
      "[n]\nplain=12\nsigned= -3 \nplus=+5\nword=abc\ntail=12abc\nempty=\nhuge=2147483648\nhex=0x10\n"
      "min=-2147483648\n");
  const std::vector<std::pair<const char*, int>> cases = {
      {"plain", 12}, {"signed", -3}, {"plus", 5}, {"word", 99},     {"tail", 99},
      {"empty", 99}, {"huge", 99},   {"hex", 99}, {"min", INT_MIN}, {"absent", 99},
  };
  for (const auto& [key, expected] : cases) {
    SCOPED_TRACE(key);
    EXPECT_EQ(ini.ReadInt(u"n", QString::fromUtf8(key), 99), expected);
  }
}

TEST_F(IniFileTest, ReadsASectionAsItsEntryLines) {
  // Comment and blank lines are skipped, and blanks around the key and value are trimmed ("b = 2"
  // becomes "b=2"). Lines without '=' and lines with an empty key are kept.
  const IniFile ini = WithText("[List]\r\n; note\r\n b = 2 \r\n\r\nplain\r\n=v\r\na=1\r\n[Next]\r\nz=9\r\n");
  EXPECT_EQ(ini.ReadSection(u"list"), QStringList({"b=2", "plain", "=v", "a=1"}));
  EXPECT_TRUE(ini.ReadSection(u"absent").isEmpty());
}

TEST_F(IniFileTest, CutsASectionAtTheBufferBeforeALineThatDoesNotFit) {
  // Each line costs its length plus a terminator, the list one more.
  const IniFile ini = WithText("[s]\na=1\nbb=22\nc\n");
  // Costs are a=1 4, bb=22 6, c 2, plus 1 for the list. With limit 4, 4+1=5 does not fit, so the
  // list is empty. With limit 10, 4+6+1=11 is over, so only a=1 fits. Limit 11 takes two entries,
  // and limit 13 (4+6+2+1) takes all three.
  const std::vector<std::pair<qsizetype, QStringList>> cases = {
      {0, {}},
      {4, {}},
      {5, {"a=1"}},
      {10, {"a=1"}},
      {11, {"a=1", "bb=22"}},
      {12, {"a=1", "bb=22"}},
      {13, {"a=1", "bb=22", "c"}},
  };
  for (const auto& [limit, expected] : cases) {
    SCOPED_TRACE(limit);
    EXPECT_EQ(ini.ReadSection(u"s", limit), expected);
  }
}

TEST_F(IniFileTest, CutsALongListAtTheUsualBuffers) {
  QByteArray text = "[HomePage]\n";
  for (int i = 0; i < 2000; ++i) text += "http://example.com/page" + QByteArray::number(1000 + i) + "\n";
  const IniFile ini = WithText(text);
  // 27 characters and a terminator per line, one terminator for the list.
  EXPECT_EQ(ini.ReadSection(u"HomePage", 2048).size(), 2047 / 28);
  EXPECT_EQ(ini.ReadSection(u"HomePage").size(), 32766 / 28);
}

TEST_F(IniFileTest, ListsSectionNamesOnceInFileOrder) {
  const IniFile ini = WithText("x=1\n[B]\n[]\n[a]\n[b]\n; [c]\n[A ]\n");
  // "[b]" and "[A ]" repeat earlier names once case is ignored and blanks are trimmed. The empty
  // name, the comment and the key before any section are not listed.
  EXPECT_EQ(ini.SectionNames(), QStringList({"B", "a"}));
}

struct EditCase {
  const char* what;
  QByteArray before;
  std::function<bool(IniFile&)> edit;
  QByteArray after;
};

TEST_F(IniFileTest, EditsKeepEverythingElse) {
  // The file's own line ending is kept, and a new file gets CR LF. A written value is trimmed (" 7
  // " becomes "7"). A replaced key keeps its spelling but loses the blanks around '='. A missing
  // final line end is added.
  const std::vector<EditCase> cases = {
      {"a new file gets CR LF lines",
       {},
       [](IniFile& f) { return f.WriteInt(u"Main", u"x", 5); },
       "[Main]\r\nx=5\r\n"},
      {"a key is replaced in place, keeping its spelling", "[Main]\r\nX = 1\r\ny=2\r\n",
       [](IniFile& f) { return f.WriteString(u"main", u"x", u" 7 "); }, "[Main]\r\nX=7\r\ny=2\r\n"},
      {"a new key follows the last entry, not trailing comments", "[a]\r\nk=1\r\n\r\n; about b\r\n[b]\r\n",
       [](IniFile& f) { return f.WriteString(u"A", u"n", u"2"); },
       "[a]\r\nk=1\r\nn=2\r\n\r\n; about b\r\n[b]\r\n"},
      {"a new section goes to the end", "; top\n[a]\nk=1",
       [](IniFile& f) { return f.WriteString(u"b", u"k", u"2"); }, "; top\n[a]\nk=1\n[b]\nk=2\n"},
      {"only the first occurrence is written", "[a]\nk=1\n[a]\nk=2\n",
       [](IniFile& f) { return f.WriteString(u"a", u"k", u"3"); }, "[a]\nk=3\n[a]\nk=2\n"},
      {"line breaks in a value become blanks",
       {},
       [](IniFile& f) { return f.WriteString(u"s", u"k", u"a\r\nb"); },
       "[s]\r\nk=a  b\r\n"},
      {"a section is rewritten in place in the given order", "[h]\nold=1\n; gone\n\n[x]\nk=1\n",
       [](IniFile& f) {
         return f.WriteSection(u"H", {"http://b.com/?q 1", "http://a.com"});
       },
       "[h]\nhttp://b.com/?q 1\nhttp://a.com\n\n[x]\nk=1\n"},
      {"a section write drops later occurrences and lines that could not be read back",
       "[h]\na\n[x]\n[h]\nb\n",
       [](IniFile& f) {
         // Each line is trimmed at its ends only, so "c = 3" keeps its inner blanks. Empty lines,
         // comments and header-like lines are dropped, and an embedded line break becomes a blank.
         return f.WriteSection(u"h", {" c = 3 ", "", "; no", "[y]", "d\ne"});
       },
       "[h]\nc = 3\nd e\n[x]\n"},
      {"an empty list leaves no section", "[h]\na\n[x]\nk=1\n",
       [](IniFile& f) { return f.WriteSection(u"h", {}); }, "[x]\nk=1\n"},
      {"delete then write moves a list to the end", "[h]\na\n[x]\n",
       [](IniFile& f) { return f.DeleteSection(u"h") && f.WriteSection(u"h", {"b"}); }, "[x]\n[h]\nb\n"},
      {"deleting a key removes all its lines in the first section", "[s]\nk=1\nK=2\nj=3\n[s]\nk=4\n",
       [](IniFile& f) { return f.DeleteKey(u"s", u"k"); }, "[s]\nj=3\n[s]\nk=4\n"},
      {"deleting a section removes every occurrence", "[s]\nk=1\n\n[t]\n[S]\nk=2\n",
       [](IniFile& f) { return f.DeleteSection(u"s"); }, "[t]\n"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from its own file, or from none when before is null.
    QFile::remove(FilePath());
    IniFile ini = c.before.isNull() ? IniFile(FilePath()) : WithText(c.before);
    EXPECT_TRUE(c.edit(ini));
    EXPECT_EQ(FileBytes(), c.after);
  }
}

// The file must stay byte for byte the same after every refused write.
TEST_F(IniFileTest, RefusesNamesThatWouldNotReadBack) {
  const QByteArray text = "[s]\nk=1\n";
  IniFile ini = WithText(text);
  EXPECT_FALSE(ini.WriteString(u"", u"k", u"v"));
  EXPECT_FALSE(ini.WriteString(u"s\nt", u"k", u"v"));
  // "[k" with a value ending in "]" would come back as a section header.
  for (const char* key : {"", "  ", "a=b", ";k", "[k", "k\nx"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(ini.WriteString(u"s", QString::fromUtf8(key), u"v]"));
  }
  // A section name that trims to nothing is refused as well.
  EXPECT_FALSE(ini.WriteSection(u" ", {"a"}));
  EXPECT_EQ(FileBytes(), text);
}

TEST_F(IniFileTest, ReadsEachEncoding) {
  // The same content stored five ways must read the same. "count" finds the fixtures' "Count".
  for (const char* name : {"utf8.ini", "gbk.ini", "utf8-bom.ini", "utf16le-bom.ini", "utf16be-bom.ini"}) {
    SCOPED_TRACE(name);
    const IniFile ini(FixturePath(QStringLiteral("common/ini/") + QString::fromUtf8(name)));
    EXPECT_EQ(ini.ReadString(u"站点", u"名称"), u"中文标题");
    EXPECT_EQ(ini.ReadInt(u"站点", u"count", 0), 3);
  }
}

TEST_F(IniFileTest, RewritesAnyEncodingAsUtf8WithoutAMark) {
  for (const char* name : {"gbk.ini", "utf8-bom.ini", "utf16le-bom.ini"}) {
    SCOPED_TRACE(name);
    QFile::remove(FilePath());
    ASSERT_TRUE(
        QFile::copy(FixturePath(QStringLiteral("common/ini/") + QString::fromUtf8(name)), FilePath()));
    IniFile ini(FilePath());
    ASSERT_TRUE(ini.WriteString(u"站点", u"新", u"值"));
    // The byte-order mark is dropped, the text is re-encoded as UTF-8, and the CR LF line ends and
    // the original spacing of untouched lines are kept.
    EXPECT_EQ(FileBytes(),
              QStringLiteral("; 编码测试\r\n[站点]\r\n名称 = 中文标题\r\nCount=3\r\n新=值\r\n").toUtf8())
        << "comments and entries survive, in UTF-8";
  }
}

TEST_F(IniFileTest, AChangelessEditLeavesTheFileAsItWas) {
  QFile fixture(FixturePath(QStringLiteral("common/ini/gbk.ini")));
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  const QByteArray bytes = fixture.readAll();
  IniFile ini = WithText(bytes);
  EXPECT_TRUE(ini.DeleteKey(u"站点", u"absent"));
  EXPECT_TRUE(ini.DeleteSection(u"absent"));
  // Edits that change nothing leave the file unwritten, so it stays in GBK.
  EXPECT_EQ(FileBytes(), bytes) << "still in the ANSI code page";
  IniFile missing(dir_.Path(QStringLiteral("missing.ini")));
  EXPECT_TRUE(missing.DeleteSection(u"s"));
  EXPECT_TRUE(missing.WriteSection(u"s", {}));
  // Changeless edits on a missing file do not create it.
  EXPECT_FALSE(QFile::exists(missing.Path()));
}

TEST_F(IniFileTest, KeepsBareLineFeedsAndDropsDoubledMarks) {
  IniFile ini = WithText("\xEF\xBB\xBF\xEF\xBB\xBF[s]\nk=1\n");
  EXPECT_EQ(ini.ReadString(u"s", u"k"), u"1");
  ASSERT_TRUE(ini.WriteInt(u"s", u"k", 2));
  // Both marks are gone after the rewrite, and the LF line ends are kept.
  EXPECT_EQ(FileBytes(), "[s]\nk=2\n");
}

TEST_F(IniFileTest, WritesLeaveNoTemporaryFiles) {
  IniFile ini(FilePath());
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(ini.WriteInt(u"s", QStringLiteral("k%1").arg(i), i));
  ASSERT_TRUE(ini.WriteSection(u"l", {"a", "b"}));
  ASSERT_TRUE(ini.DeleteKey(u"s", u"k0"));
  // Hidden is included so that a dot-named temporary file would also show up.
  EXPECT_EQ(QDir(dir_.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"test.ini"});
}

TEST_F(IniFileTest, KeepsAsideWhatItCannotReadAndRefusesWhatItCannotOpen) {
  // Sparse, so the oversized file costs no disk.
  QFile big(FilePath());
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  big.write("[s]\nk=1\n");
  // The file is grown one byte past kMaxFileBytes, so it reads as empty.
  ASSERT_TRUE(big.resize(IniFile::kMaxFileBytes + 1));
  big.close();
  IniFile ini(FilePath());
  EXPECT_EQ(ini.ReadString(u"s", u"k", kMissing), kMissing);
  EXPECT_EQ(QFileInfo(FilePath()).size(), IniFile::kMaxFileBytes + 1) << "reading leaves it alone";
  // A write starts a new file; the old one is kept beside it, whole.
  ASSERT_TRUE(ini.WriteString(u"s", u"k", u"2"));
  EXPECT_EQ(FileBytes(), "[s]\r\nk=2\r\n");
  EXPECT_EQ(QFileInfo(FilePath() + ".bad").size(), IniFile::kMaxFileBytes + 1);

  // The same through a batch.
  ASSERT_TRUE(QFile::remove(FilePath()) && QFile::rename(FilePath() + ".bad", FilePath()));
  ASSERT_TRUE(ini.BeginBatch());
  EXPECT_TRUE(ini.WriteString(u"s", u"k", u"3"));
  ASSERT_TRUE(ini.CommitBatch());
  EXPECT_EQ(FileBytes(), "[s]\r\nk=3\r\n");
  EXPECT_EQ(QFileInfo(FilePath() + ".bad").size(), IniFile::kMaxFileBytes + 1);

  ASSERT_TRUE(QDir(dir_.Path()).mkdir(QStringLiteral("folder.ini")));
  IniFile folder(dir_.Path(QStringLiteral("folder.ini")));
  EXPECT_EQ(folder.ReadString(u"s", u"k", kMissing), kMissing);
  // A folder cannot be opened as a file, so the write fails and nothing is set aside.
  EXPECT_FALSE(folder.WriteString(u"s", u"k", u"1"));
  EXPECT_FALSE(QFile::exists(folder.Path() + ".bad"));
}

// The in-place rewrites keep the same size, so a read that only compared size and time could miss
// them. The loop runs ten changes and ends when the value wraps back to 0.
TEST_F(IniFileTest, ReadsFollowChangesMadeBehindItsBack) {
  IniFile ini = WithText("[s]\nk=0\n");
  for (int i = 1; i <= 20; ++i) {
    ASSERT_EQ(ini.ReadInt(u"s", u"k", -1), i - 1);
    // Alternately in place (same file, same size, perhaps the same clock
    // tick) and by replacing the file.
    const QByteArray next = "[s]\nk=" + QByteArray::number(i % 10) + "\n";
    if (i % 2) {
      dir_.Write(QStringLiteral("test.ini"), next);
    } else {
      ASSERT_TRUE(WriteFileAtomically(FilePath(), next));
    }
    ASSERT_EQ(ini.ReadInt(u"s", u"k", -1), i % 10) << "after change " << i;
    ASSERT_EQ(ini.ReadInt(u"s", u"k", -1), i % 10);
    if (i % 10 == 0) break;
  }
}

// One object read from several threads while the file keeps changing.
TEST_F(IniFileTest, ReadsFromSeveralThreadsSeeWholeVersions) {
  // A reader counts a torn read when k leaves 0..40 or the section does not have exactly two
  // entries, which a half-written file would show.
  const IniFile shared = WithText("[s]\nk=0\nl=0\n");
  std::atomic<bool> done = false;
  std::atomic<int> torn = 0;
  std::vector<QThread*> readers;
  for (int i = 0; i < 3; ++i) {
    readers.push_back(QThread::create([&] {
      while (!done) {
        const int k = shared.ReadInt(u"s", u"k", -1);
        if (k < 0 || k > 40 || shared.ReadSection(u"s").size() != 2) ++torn;
      }
    }));
    readers.back()->start();
  }
  // A separate object does the writing, so the shared object learns of each change only from the
  // file.
  IniFile writer(FilePath());
  for (int i = 1; i <= 40; ++i) ASSERT_TRUE(writer.WriteInt(u"s", u"k", i));
  done = true;
  for (QThread* reader : readers) {
    reader->wait();
    delete reader;
  }
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(shared.ReadInt(u"s", u"k", -1), 40);
}

TEST_F(IniFileTest, WritesFilesOnlyTheOwnerMayRead) {
  // With umask 022 a new file would be 0644, so 0600 shows that the mode is set explicitly.
  const mode_t old_mask = ::umask(022);
  IniFile ini(FilePath());
  ASSERT_TRUE(ini.WriteInt(u"s", u"k", 1));
  EXPECT_EQ(FileMode(FilePath()), 0600) << "a new file";
  // The file is widened to 0644 so that the batch replace must narrow it again.
  ASSERT_EQ(::chmod(QFile::encodeName(FilePath()).constData(), 0644), 0);
  ASSERT_TRUE(ini.BeginBatch());
  ASSERT_TRUE(ini.WriteInt(u"s", u"k", 2));
  ASSERT_TRUE(ini.CommitBatch());
  EXPECT_EQ(FileMode(FilePath()), 0600) << "a replaced one";
  ::umask(old_mask);
}

TEST_F(IniFileTest, SurvivesGarbage) {
  QByteArray garbage("\x00\xFF[", 3);
  // Zero bytes, 300000 '[' characters and a 200000-character value. Only the calls below that use
  // the result are checked.
  garbage += QByteArray(300000, '[') + QByteArray("\0\0]\r\r\n=\n[s]\nk=", 15) + QByteArray(200000, 'v');
  IniFile ini = WithText(garbage);
  ini.SectionNames();
  ini.ReadSection(u"s", 3);
  EXPECT_TRUE(ini.WriteString(u"s", u"k", u"1"));
  EXPECT_EQ(ini.ReadString(u"s", u"k"), u"1");
}

TEST_F(IniFileTest, ConcurrentWritersLoseNoKey) {
  const QString path = FilePath();
  const auto writer = [path](const QString& prefix) {
    return QThread::create([path, prefix] {
      IniFile ini(path);
      // Each thread has its own object. Each write must start from the file as the other thread
      // left it, or keys would be lost.
      for (int i = 0; i < 20; ++i) ini.WriteInt(u"s", prefix + QString::number(i), i);
    });
  };
  QThread* first = writer(QStringLiteral("a"));
  QThread* second = writer(QStringLiteral("b"));
  first->start();
  second->start();
  first->wait();
  second->wait();
  delete first;
  delete second;
  EXPECT_EQ(IniFile(path).ReadSection(u"s").size(), 40);
}

}  // namespace

namespace {

// Edits in a batch are held by this object. Its reads see them, while another object reading the
// file does not until CommitBatch writes them in one replace.
TEST(IniFileBatchTest, ManyEditsOneReplace) {
  TempDir dir;
  const QString path = dir.Write("batch.ini", "; kept\r\n[A]\r\nx=1\r\n");
  IniFile ini(path);
  ASSERT_TRUE(ini.BeginBatch());
  EXPECT_TRUE(ini.WriteInt(u"A", u"x", 2));
  EXPECT_TRUE(ini.WriteSection(u"L", {"a=1", "b=2"}));
  EXPECT_TRUE(ini.DeleteKey(u"A", u"missing"));
  // Reads see the batch; the file does not yet.
  EXPECT_EQ(ini.ReadInt(u"A", u"x", 0), 2);
  EXPECT_EQ(IniFile(path).ReadInt(u"A", u"x", 0), 1);
  ASSERT_TRUE(ini.CommitBatch());
  EXPECT_EQ(dir.Read("batch.ini"), QByteArray("; kept\r\n[A]\r\nx=2\r\n[L]\r\na=1\r\nb=2\r\n"));
  // After the commit, edits go straight to the file again.
  EXPECT_TRUE(ini.WriteInt(u"A", u"x", 3));
  EXPECT_EQ(IniFile(path).ReadInt(u"A", u"x", 0), 3);
  // No batch is open any more, so the second commit fails.
  EXPECT_FALSE(ini.CommitBatch());
}

// A batch that makes no edits must leave the file unwritten, so it is not re-encoded to UTF-8.
TEST(IniFileBatchTest, UntouchedBatchKeepsTheFileBytes) {
  TempDir dir;
  const QByteArray gbk = "[A]\r\nname=\xd6\xd0\xce\xc4\r\n";  // not UTF-8
  const QString path = dir.Write("gbk.ini", gbk);
  IniFile ini(path);
  ASSERT_TRUE(ini.BeginBatch());
  EXPECT_EQ(ini.ReadString(u"A", u"name"), "中文");
  ASSERT_TRUE(ini.CommitBatch());
  EXPECT_EQ(dir.Read("gbk.ini"), gbk);
}

}  // namespace
