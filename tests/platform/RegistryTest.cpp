/*
 * Exercises FileRegistry, a registry of hives, keys and typed string or dword values kept as a
 * plain-text file in a temporary folder. The tests cover round trips through escaping,
 * case-insensitive names that keep their first spelling, enumeration and the rules for deleting,
 * the exact text written, and recovery from damaged or oversized files, whose original bytes are
 * set aside as registry.bad. Further tests cover limits on key depth and name length, owner-only
 * permissions, and several processes writing at once. Most reads use a new FileRegistry, so they
 * must come from the file itself; one test keeps a separate reader and writer to show that reads
 * follow another object's writes.
 */
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <sys/stat.h>

#include "QtPrinters.h"
#include "TempDir.h"
#include "platform/FileRegistry.h"
#include "platform/RegistryTree.h"

namespace {

using platform::FileRegistry;
using Hive = platform::RegistryHive;
// All tests but the hive check work under the current-user hive.
constexpr Hive kUser = Hive::kCurrentUser;

const QString kVellobr = "Software\\Vellobr";
const QString kUncomplete = "Software\\Vellobr\\uncomplete";

class RegistryTest : public ::testing::Test {
 protected:
  // The file sits in a Vello subfolder that the first write creates; tests that put raw bytes
  // there first make the folder themselves.
  QString FilePath() const { return dir_.Path("Vello/registry"); }
  // A fresh object each time, so that every read goes to the file.
  FileRegistry Registry() const { return FileRegistry(FilePath()); }

  // gtest builds a new fixture for each test, so each test starts with its own empty folder.
  TempDir dir_;
};

TEST_F(RegistryTest, ValuesRoundTrip) {
  struct Case {
    QString name;
    QString text;
  };
  // Each pair tests a case that escaping must handle: the empty name (the key's default value), an
  // empty text, non-ASCII text with quotes and backslashes, control characters, padding, a name
  // holding '=' and quotes, and a text that looks like a key header.
  const Case strings[] = {
      {"Version", "1.6.0.6"},
      {"", "the default value"},
      {"empty", ""},
      {"title", "新浪首页 — \"引号\" and \\backslash\\"},
      {"lines", "one\r\ntwo\tthree\x01"},
      {"  padded  ", "  padded  "},
      {"http://a.cn/?q=1=2&r=\"x\"", "an address as value name"},
      {"[not a key]", "[HKEY_CURRENT_USER\\Software]"},
  };
  for (const Case& c : strings) {
    ASSERT_TRUE(Registry().WriteString(kUser, kVellobr, c.name, c.text));
  }
  // 0xFFFFFFFF checks that the whole unsigned 32-bit range survives the trip.
  const std::pair<const char*, quint32> numbers[] = {
      {"zero", 0}, {"DefLock", 1}, {"max", 0xFFFFFFFF}};
  for (const auto& [name, number] : numbers) {
    ASSERT_TRUE(Registry().WriteDword(kUser, kVellobr, name, number));
  }
  // Reads happen only after all writes, so no later write may disturb an earlier value.
  for (const Case& c : strings) {
    EXPECT_EQ(Registry().ReadString(kUser, kVellobr, c.name), c.text) << c.name.toStdString();
  }
  for (const auto& [name, number] : numbers) {
    EXPECT_EQ(Registry().ReadDword(kUser, kVellobr, name), number) << name;
  }
}

// A value has a single type; reading it as the other type gives nullopt rather than a conversion.
TEST_F(RegistryTest, ValuesKeepTheirType) {
  FileRegistry registry = Registry();
  ASSERT_TRUE(registry.WriteDword(kUser, kVellobr, "ProxyEnable", 1));
  EXPECT_EQ(registry.ReadString(kUser, kVellobr, "ProxyEnable"), std::nullopt);
  // Writing a string under the dword's name replaces the dword, so after that only the string
  // reading succeeds.
  ASSERT_TRUE(registry.WriteString(kUser, kVellobr, "ProxyEnable", "1"));
  EXPECT_EQ(registry.ReadDword(kUser, kVellobr, "ProxyEnable"), std::nullopt);
  EXPECT_EQ(registry.ReadString(kUser, kVellobr, "ProxyEnable"), "1");
  EXPECT_EQ(registry.ReadString(kUser, kVellobr, "missing"), std::nullopt);
  // A missing key and a missing value both read as nullopt.
  EXPECT_EQ(registry.ReadString(kUser, "Software\\Missing", "Version"), std::nullopt);
}

TEST_F(RegistryTest, NamesCompareWithoutCaseAndKeepTheirFirstSpelling) {
  FileRegistry registry = Registry();
  ASSERT_TRUE(registry.WriteString(kUser, "Software\\Vellobr\\Temp", "Url", "http://a/"));
  // The same key and value spelled in other cases name the same entries: the value is overwritten,
  // but the stored spellings stay "Temp" and "Url" from the first write.
  ASSERT_TRUE(registry.WriteString(kUser, "SOFTWARE\\vellobr\\temp", "URL", "http://b/"));
  ASSERT_TRUE(registry.WriteString(kUser, "software\\VELLOBR\\Temp", "hwnd", "1234"));

  // Reading in mixed case finds the value the second write stored.
  EXPECT_EQ(registry.ReadString(kUser, "sOfTwArE\\VelloBR\\TEMP", "url"), "http://b/");
  EXPECT_EQ(registry.SubKeys(kUser, "software"), QStringList{"Vellobr"});
  EXPECT_EQ(registry.SubKeys(kUser, kVellobr), QStringList{"Temp"});
  // Two spellings of "Url" still give one name, listed as first written.
  EXPECT_EQ(registry.ValueNames(kUser, "Software\\Vellobr\\Temp"), (QStringList{"Url", "hwnd"}));
  // The same path under another hive is another key.
  EXPECT_EQ(registry.ReadString(Hive::kLocalMachine, "Software\\Vellobr\\Temp", "Url"),
            std::nullopt);
}

// SubKeys and ValueNames list only the level asked for, never grandchildren or keys that just
// share a prefix.
TEST_F(RegistryTest, EnumerationListsDirectChildrenOnly) {
  FileRegistry registry = Registry();
  for (const char* pid : {"4242", "17", "900"}) {
    ASSERT_TRUE(registry.WriteString(kUser, kUncomplete + "\\" + pid, "http://a/", "A"));
  }
  // The key under "17" must not show up when listing uncomplete itself.
  ASSERT_TRUE(registry.WriteString(kUser, kUncomplete + "\\17\\deeper", "x", "y"));
  ASSERT_TRUE(registry.WriteString(kUser, kUncomplete, "own value", "v"));
  // "uncomplete2" starts with the same text as "uncomplete" but is a sibling, not a child.
  ASSERT_TRUE(registry.WriteString(kUser, "Software\\Vellobr\\uncomplete2\\5", "x", "y"));

  QStringList keys = registry.SubKeys(kUser, kUncomplete);
  // SubKeys promises no order, so the list is sorted before it is compared.
  keys.sort();
  EXPECT_EQ(keys, (QStringList{"17", "4242", "900"}));
  EXPECT_EQ(registry.ValueNames(kUser, kUncomplete), QStringList{"own value"});
  // A missing key lists as empty and is not an error.
  EXPECT_TRUE(registry.SubKeys(kUser, "Software\\Missing").isEmpty());
  EXPECT_TRUE(registry.ValueNames(kUser, "Software\\Missing").isEmpty());
}

// DeleteValue returns false for a missing name and ignores case; DeleteKey refuses a key that
// still has sub-keys; DeleteTree removes a key with everything under it; a hive root can never be
// deleted.
TEST_F(RegistryTest, Deleting) {
  FileRegistry registry = Registry();
  ASSERT_TRUE(registry.WriteString(kUser, "Software\\Vellobr\\Temp", "hwnd", "1"));
  ASSERT_TRUE(registry.WriteString(kUser, "Software\\Vellobr\\Temp\\inner", "x", "1"));
  ASSERT_TRUE(registry.WriteString(kUser, "Software\\Vellobr\\Temp2", "kept", "1"));
  ASSERT_TRUE(registry.WriteString(kUser, kVellobr, "Version", "1"));

  EXPECT_FALSE(registry.DeleteValue(kUser, kVellobr, "missing"));
  EXPECT_TRUE(registry.DeleteValue(kUser, kVellobr, "VERSION"));
  EXPECT_EQ(registry.ReadString(kUser, kVellobr, "Version"), std::nullopt);

  EXPECT_FALSE(registry.DeleteKey(kUser, "Software\\Vellobr\\Temp")) << "it has a sub-key";
  EXPECT_TRUE(registry.DeleteKey(kUser, "Software\\Vellobr\\Temp\\inner"));
  EXPECT_EQ(registry.SubKeys(kUser, "Software\\Vellobr\\Temp"), QStringList());
  // Deleting the only sub-key leaves the parent's own values in place.
  EXPECT_EQ(registry.ReadString(kUser, "Software\\Vellobr\\Temp", "hwnd"), "1");

  ASSERT_TRUE(registry.WriteString(kUser, "Software\\Vellobr\\Temp\\inner", "x", "1"));
  EXPECT_TRUE(registry.DeleteTree(kUser, "software\\vellobr\\temp"));
  // A second DeleteTree of the same key fails because nothing is left to delete.
  EXPECT_FALSE(registry.DeleteTree(kUser, "Software\\Vellobr\\Temp"));
  EXPECT_EQ(registry.SubKeys(kUser, kVellobr), QStringList{"Temp2"});
  EXPECT_EQ(registry.ReadString(kUser, "Software\\Vellobr\\Temp2", "kept"), "1");

  EXPECT_FALSE(registry.DeleteTree(kUser, "")) << "a hive is never deleted";
  // "\\" names the hive root as well and is refused the same way.
  EXPECT_FALSE(registry.DeleteKey(kUser, "\\"));
  // The failed root deletions left the hive's top-level key as it was.
  EXPECT_EQ(registry.SubKeys(kUser, ""), QStringList{"Software"});
}

// The file is in the .reg text form: a bracketed key header with the hive spelled out, then one
// name=value line per value.
TEST_F(RegistryTest, TheFileIsPlainText) {
  ASSERT_TRUE(Registry().WriteString(kUser, "Software\\Vellobr\\uncomplete\\12",
                                     "http://a.cn/?q=\"x\"", "新闻"));
  ASSERT_TRUE(Registry().WriteDword(kUser, kVellobr, "DefLock", 42));
  const QByteArray text = dir_.Read("Vello/registry");
  // A dword is written as eight hex digits, for example 42 becomes dword:0000002a.
  EXPECT_TRUE(text.contains("\n[HKEY_CURRENT_USER\\Software\\Vellobr]\n"
                            "\"DefLock\"=dword:0000002a\n"))
      << text.toStdString();
  const QByteArray title = QString("新闻").toUtf8();
  // Quotes inside a value name are escaped with a backslash, and non-ASCII text is written as raw
  // UTF-8 rather than escaped.
  EXPECT_TRUE(text.contains("\n[HKEY_CURRENT_USER\\Software\\Vellobr\\uncomplete\\12]\n"
                            "\"http://a.cn/?q=\\\"x\\\"\"=\"" + title + "\"\n"))
      << text.toStdString();
}

// Each case writes damaged bytes, makes one change, and then checks which values survived and
// whether the original bytes were set aside.
TEST_F(RegistryTest, ADamagedFileYieldsWhatCanBeRead) {
  struct Case {
    const char* what;
    QByteArray bytes;
    std::vector<std::pair<const char*, const char*>> readable;  // name, text under kVellobr
    std::vector<const char*> absent;
    bool kept_aside = true;  // the file did not parse whole
  };
  // The literal starts with a zero byte, so the array gets an explicit length; sizeof - 1 drops
  // only the terminator.
  const char junk[] = "\x00\xff\xfe\x01[\n\"a\"=\n]]]\n[]\n";
  const QByteArray key = "[HKEY_CURRENT_USER\\Software\\Vellobr]\n";
  // Values under a key header that fails to parse are dropped, not attached to the previous key. A
  // lone "\r\n" ending parses whole, so that case is the one with no .bad file.
  const Case cases[] = {
      {"binary junk", QByteArray(junk, sizeof junk - 1), {}, {"a"}},
      {"cut in the middle of a value", key + "\"Version\"=\"1.6\"\n\"url\"=\"http://a",
       {{"Version", "1.6"}}, {"url"}},
      {"cut in the middle of a key", key + "\"Version\"=\"1.6\"\n[HKEY_CURRENT_USER\\Softw",
       {{"Version", "1.6"}}, {}},
      {"values before any key", "\"Version\"=\"1\"\n" + key + "\"b\"=\"2\"\n", {{"b", "2"}},
       {"Version"}},
      {"values under a damaged key go nowhere",
       key + "\"a\"=\"1\"\n[HKEY_CURRENT_USER\\\\x]\n\"b\"=\"2\"\n", {{"a", "1"}}, {"b"}},
      {"bad lines among good ones",
       key + "\"a\"=\"1\"\n\"b\"=\"\\q\"\n\"c\"=dword:xyz\n\"d\"=\"2\" tail\n\"e\"\n\"f\"=\"3\"\n",
       {{"a", "1"}, {"f", "3"}}, {"b", "c", "d", "e"}},
      {"line ends of another system", key.chopped(1) + "\r\n\"a\"=\"1\"\r\n", {{"a", "1"}}, {}, false},
      {"bytes that are not UTF-8", key + "\"a\"=\"\xff\xfe\"\n\"b\"=\"2\"\n", {{"b", "2"}}, {}},
      {"a key deeper than any registry allows",
       key + "\"a\"=\"1\"\n[HKEY_CURRENT_USER" + QByteArray("\\k").repeated(200000) + "]\n\"b\"=\"2\"\n",
       {{"a", "1"}}, {"b"}},
      {"a key name longer than any registry allows",
       key + "\"a\"=\"1\"\n[HKEY_CURRENT_USER\\" + QByteArray(256, 'n') + "]\n\"b\"=\"2\"\n",
       {{"a", "1"}}, {"b"}},
  };
  // The raw bytes are written before any FileRegistry has made the folder.
  ASSERT_TRUE(QDir().mkpath(dir_.Path("Vello")));
  const QString aside = FilePath() + ".bad";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the previous case's .bad file so that the existence check below reflects only this
    // case.
    QFile::remove(aside);
    dir_.Write("Vello/registry", c.bytes);
    // A change rewrites the file whole and clean, keeping what could be read.
    ASSERT_TRUE(Registry().WriteString(kUser, kVellobr, "new", "n"));
    EXPECT_EQ(Registry().ReadString(kUser, kVellobr, "new"), "n");
    for (const auto& [name, text] : c.readable) {
      EXPECT_EQ(Registry().ReadString(kUser, kVellobr, name), QString(text)) << name;
    }
    for (const char* name : c.absent) {
      EXPECT_EQ(Registry().ReadString(kUser, kVellobr, name), std::nullopt) << name;
    }
    // What did not parse is kept for the user, as it was.
    EXPECT_EQ(QFile::exists(aside), c.kept_aside);
    if (c.kept_aside) {
      EXPECT_EQ(dir_.Read("Vello/registry.bad"), c.bytes);
    }
  }
}

// A key path of kMaxDepth - 1 parts is the deepest accepted, and one more part is refused. A
// single key name may hold 255 characters but not 256.
TEST_F(RegistryTest, RefusesKeysBeyondTheRegistrysLimits) {
  FileRegistry registry = Registry();
  const QString deepest = QStringList(platform::RegistryTree::kMaxDepth - 1, "k").join('\\');
  EXPECT_TRUE(registry.WriteString(kUser, deepest, "v", "1"));
  EXPECT_EQ(registry.ReadString(kUser, deepest, "v"), "1");
  EXPECT_FALSE(registry.WriteString(kUser, deepest + "\\k", "v", "1"));
  EXPECT_TRUE(registry.WriteString(kUser, QString(255, 'n'), "v", "1"));
  EXPECT_FALSE(registry.WriteString(kUser, QString(256, 'n'), "v", "1"));
  // A refused write stores nothing, so reading the same key finds no value.
  EXPECT_EQ(registry.ReadString(kUser, QString(256, 'n'), "v"), std::nullopt);
  EXPECT_FALSE(QFile::exists(FilePath() + ".bad")) << "the file it wrote itself parses";
}

// A file one byte past kMaxFileBytes is not parsed at all, even though it begins with a valid key,
// and it is moved aside whole.
TEST_F(RegistryTest, AFileTooLargeIsNotReadAndKeptAside) {
  ASSERT_TRUE(QDir().mkpath(dir_.Path("Vello")));
  // Sparse, so it costs no disk.
  QFile big(FilePath());
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  big.write("[HKEY_CURRENT_USER\\Software\\Vellobr]\n\"a\"=\"1\"\n");
  ASSERT_TRUE(big.resize(FileRegistry::kMaxFileBytes + 1));
  big.close();
  FileRegistry registry = Registry();
  EXPECT_EQ(registry.ReadString(kUser, kVellobr, "a"), std::nullopt);
  // The write starts a fresh file in place of the oversized one.
  ASSERT_TRUE(registry.WriteString(kUser, kVellobr, "b", "2"));
  EXPECT_EQ(registry.ReadString(kUser, kVellobr, "b"), "2");
  // The .bad copy keeps the full oversized length.
  EXPECT_EQ(QFileInfo(FilePath() + ".bad").size(), FileRegistry::kMaxFileBytes + 1);
}

// The reader object must not serve stale data: each value it reads must be the one just written by
// the other object.
TEST_F(RegistryTest, ReadsFollowChangesOfOtherWriters) {
  FileRegistry reader = Registry();
  FileRegistry writer = Registry();
  for (int i = 0; i < 20; ++i) {
    // Same size every time: only the content tells the versions apart.
    const QString value = QString::number(i % 10);
    ASSERT_TRUE(writer.WriteString(kUser, kVellobr, "n", value));
    ASSERT_EQ(reader.ReadString(kUser, kVellobr, "n"), value) << "write " << i;
    ASSERT_EQ(reader.ValueNames(kUser, kVellobr), QStringList{"n"});
  }
  // A deletion by the writer must be seen too, not only changes of value.
  ASSERT_TRUE(writer.DeleteTree(kUser, kVellobr));
  EXPECT_EQ(reader.ReadString(kUser, kVellobr, "n"), std::nullopt);
}

// The umask is set to 022, which would give 0644 files and 0755 folders, so the 0600 and 0700
// checked below must be set by the registry itself.
TEST_F(RegistryTest, TheFileAndItsFolderAreTheOwnersOnly) {
  const mode_t old_mask = ::umask(022);
  ASSERT_TRUE(Registry().WriteString(kUser, kVellobr, "Version", "1"));
  ::umask(old_mask);
  struct stat file {};
  struct stat folder {};
  ASSERT_EQ(::stat(QFile::encodeName(FilePath()).constData(), &file), 0);
  ASSERT_EQ(::stat(QFile::encodeName(dir_.Path("Vello")).constData(), &folder), 0);
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

// Four helper processes each write 40 values under their own sub-key of uncomplete at the same
// time; with no write lost, the file ends with all 4 keys of 40 values each.
TEST_F(RegistryTest, ProcessesWritingAtOnceLoseNothing) {
  constexpr int kProcesses = 4;
  constexpr int kValues = 40;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Points each helper at this test's folder, so the helpers and the test share one registry file.
  environment.insert("XDG_CONFIG_HOME", dir_.Path());
  std::vector<std::unique_ptr<QProcess>> writers;
  for (int i = 0; i < kProcesses; ++i) {
    auto& writer = writers.emplace_back(std::make_unique<QProcess>());
    writer->setProcessEnvironment(environment);
    // The helper gets the key to fill and how many values to write.
    writer->start(VELLO_REGISTRY_PEER, {QStringLiteral("%1\\%2").arg(kUncomplete).arg(i),
                                        QString::number(kValues)});
  }
  for (auto& writer : writers) {
    // Each helper has 30 seconds to finish and must exit with code 0.
    ASSERT_TRUE(writer->waitForFinished(30000));
    EXPECT_EQ(writer->exitCode(), 0);
  }
  // The helper writes through the process's own registry, which lives under
  // XDG_CONFIG_HOME.
  FileRegistry registry = Registry();
  EXPECT_EQ(registry.SubKeys(kUser, kUncomplete).size(), kProcesses);
  for (int i = 0; i < kProcesses; ++i) {
    EXPECT_EQ(registry.ValueNames(kUser, QStringLiteral("%1\\%2").arg(kUncomplete).arg(i)).size(),
              kValues)
        << "process " << i;
  }
}

}  // namespace
