/*
 * Tests three file helpers. FileSafeName makes a page title into a file name or falls back to a
 * given name. FileTypeChoice builds a save dialog's filter text from a list of types and turns the
 * dialog's answer into a final path and type key. OfflineSetting reads and flips an offline flag
 * kept in a registry, here a platform::FileRegistry stored in a temporary directory.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "TempDir.h"
#include "browsing/FileSafeName.h"
#include "browsing/FileTypeChoice.h"
#include "browsing/OfflineSetting.h"
#include "platform/FileRegistry.h"

namespace {

struct SafeNameCase {
  QString title;
  QString expected;
};

class FileSafeNameTest : public ::testing::TestWithParam<SafeNameCase> {};

TEST_P(FileSafeNameTest, GivesANameEveryPlatformAccepts) {
  EXPECT_EQ(FileSafeName(GetParam().title, QStringLiteral("网页")), GetParam().expected);
}

const QString kEmoji = QStringLiteral("😀");

// Characters some platforms forbid and control characters become '_', line breaks and tabs
// collapse to one blank, and outer blanks and dots are stripped. Device names such as CON or com7
// get a leading '_' even with an extension, while a longer word like Console does not; if nothing
// is left, the fallback is used.
INSTANTIATE_TEST_SUITE_P(
    Titles, FileSafeNameTest,
    ::testing::Values(SafeNameCase{QStringLiteral("新闻中心 - 今日要闻"), QStringLiteral("新闻中心 - 今日要闻")},
                      SafeNameCase{QStringLiteral("a/b\\c:d*e?f\"g<h>i|j"), QStringLiteral("a_b_c_d_e_f_g_h_i_j")},
                      SafeNameCase{QStringLiteral("第一行\n\t第二行\r\n"), QStringLiteral("第一行 第二行")},
                      SafeNameCase{QStringLiteral("a\x01" "b\x7f" "c"), QStringLiteral("a_b_c")},
                      SafeNameCase{QStringLiteral(" ..hidden.. "), QStringLiteral("hidden")},
                      SafeNameCase{QStringLiteral("CON"), QStringLiteral("_CON")},
                      SafeNameCase{QStringLiteral("com7.report"), QStringLiteral("_com7.report")},
                      SafeNameCase{QStringLiteral("Console"), QStringLiteral("Console")},
                      SafeNameCase{QStringLiteral("   "), QStringLiteral("网页")},
                      SafeNameCase{QStringLiteral("..."), QStringLiteral("网页")},
                      SafeNameCase{QString(), QStringLiteral("网页")},
                      // Cut at 100 units, never inside a character of two units.
                      SafeNameCase{QString(99, u'a') + kEmoji, QString(99, u'a')},
                      SafeNameCase{QString(98, u'a') + kEmoji + u'b', QString(98, u'a') + kEmoji},
                      SafeNameCase{QString(99, u'a') + QStringLiteral(" tail"), QString(99, u'a')}));

struct ResolveCase {
  const char* name;
  QString path;
  int selected;  // index of the chosen filter
  QString expected_path;
  QByteArray expected_key;
};

class FileTypeChoiceTest : public ::testing::TestWithParam<ResolveCase> {
 protected:
  // The first and third types share suffixes but differ in key, so a suffix alone cannot tell them
  // apart and the chosen filter decides.
  const FileTypeChoice types_{{
      {QStringLiteral("网页，全部"), {QStringLiteral("htm"), QStringLiteral("html")}, "complete"},
      {QStringLiteral("Web 档案，单个文件"), {QStringLiteral("mht"), QStringLiteral("mhtml")}, "mht"},
      {QStringLiteral("网页，仅 HTML"), {QStringLiteral("htm"), QStringLiteral("html")}, "html"},
  }};
};

TEST_P(FileTypeChoiceTest, ResolvesTheDialogAnswer) {
  const ResolveCase& c = GetParam();
  // Filter() joins the types' entries with ";;", so splitting it gives the exact text the dialog
  // would report for index c.selected.
  const QString selected = types_.Filter().split(QStringLiteral(";;")).at(c.selected);
  const std::optional<FileTypeChoice::Choice> choice = types_.Resolve(c.path, selected);
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->path, c.expected_path);
  EXPECT_EQ(choice->key, c.expected_key);
}

// A suffix of the chosen type is kept, and one of another type, matched without case, switches the
// key to that type. An unknown suffix like .2, or a dot in a folder name, counts as no suffix, so
// the chosen type's first suffix is appended.
INSTANTIATE_TEST_SUITE_P(
    Answers, FileTypeChoiceTest,
    ::testing::Values(
        ResolveCase{"SuffixOfTheChosenType", "/t/a.html", 2, "/t/a.html", "html"},
        ResolveCase{"SuffixNamesAnotherType", "/t/a.MHT", 0, "/t/a.MHT", "mht"},
        ResolveCase{"NoSuffixTakesTheChosenOne", "/t/新闻", 1, "/t/新闻.mht", "mht"},
        ResolveCase{"ForeignSuffixIsKept", "/t/v1.2", 0, "/t/v1.2.htm", "complete"},
        ResolveCase{"DotFolderIsNoSuffix", "/t/x.d/page", 2, "/t/x.d/page.htm", "html"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileTypeChoiceTest, NothingChosenOrNothingOffered) {
  const FileTypeChoice types({{QStringLiteral("PNG 图像"), {QStringLiteral("png")}, "png"}});
  // An empty path, or no types at all, gives no choice.
  EXPECT_FALSE(types.Resolve(QString(), types.Filter()));
  EXPECT_FALSE(FileTypeChoice({}).Resolve(QStringLiteral("/t/a.png"), QString()));
  // A filter text the dialog did not offer falls back to the first type.
  EXPECT_EQ(types.Resolve(QStringLiteral("/t/a"), QStringLiteral("odd"))->path, QStringLiteral("/t/a.png"));
}

// DialogFilter puts a blank before the parenthesis and turns each ';' into a blank; text without
// parentheses is left as it is.
TEST(FileTypeChoiceTest, SemicolonFiltersBecomeDialogFilters) {
  EXPECT_EQ(FileTypeChoice::DialogFilter(QStringLiteral("Web文件(*.htm;*.html;*.mht;*.url)")),
            QStringLiteral("Web文件 (*.htm *.html *.mht *.url)"));
  EXPECT_EQ(FileTypeChoice::DialogFilter(QStringLiteral("TEXT文件(*.txt;*text)")),
            QStringLiteral("TEXT文件 (*.txt *text)"));
  EXPECT_EQ(FileTypeChoice::DialogFilter(QStringLiteral("plain")), QStringLiteral("plain"));
}

TEST(OfflineSettingTest, FollowsTheSystemValueAndStartsIt) {
  TempDir dir;
  platform::FileRegistry registry(dir.Path("registry"));
  const QString key = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");
  OfflineSetting setting(registry);
  // A system that never worked offline has no value: the first toggle must still work.
  EXPECT_FALSE(setting.IsOn());
  // Toggle returns the new state and writes 1 or 0 to GlobalUserOffline under the current user.
  EXPECT_TRUE(setting.Toggle());
  EXPECT_EQ(registry.ReadDword(platform::RegistryHive::kCurrentUser, key, "GlobalUserOffline"), 1u);
  EXPECT_TRUE(OfflineSetting(registry).IsOn());
  EXPECT_FALSE(setting.Toggle());
  EXPECT_EQ(registry.ReadDword(platform::RegistryHive::kCurrentUser, key, "GlobalUserOffline"), 0u);
  // Any non-zero value written by others means offline.
  registry.WriteDword(platform::RegistryHive::kCurrentUser, key, "GlobalUserOffline", 7);
  // IsOn reads the registry again on each call, so an existing object sees a change made by
  // others.
  EXPECT_TRUE(setting.IsOn());
  EXPECT_FALSE(setting.Toggle());
}

}  // namespace
