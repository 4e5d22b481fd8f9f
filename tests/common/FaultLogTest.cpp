/*
 * Tests the fault log. FaultLine formats a timestamped line ending in CR LF, and
 * ExceptionFaultText and MachineFaultText build the text that guards log. LogFault appends lines
 * in the ANSI code page to except.log in the folder set by SetFaultLogFolder. VELLO_GUARD runs a
 * callable, logs any exception it throws and reports whether the callable finished. The fixture
 * points the log at a fresh temporary folder for each test and clears that setting afterwards.
 */
#include "common/FaultLog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "common/CodePage.h"

namespace {

using namespace Qt::StringLiterals;

class FaultLogTest : public ::testing::Test {
 protected:
  void SetUp() override { SetFaultLogFolder(dir_.Path()); }
  // With no folder set, lines go to standard error, as a later test shows.
  void TearDown() override { SetFaultLogFolder({}); }

  QByteArray Log() const { return dir_.Read(u"except.log"_s); }
  QList<QByteArray> LogLines() const {
    QList<QByteArray> lines = Log().split('\n');
    // Splitting on '\n' leaves an empty piece after the final line end. Each remaining line still
    // ends in '\r'.
    lines.removeLast();  // after the last line end
    return lines;
  }

  TempDir dir_;
};

// Matches "[MM/DD/YY HH:MM:SS] text\r" and captures the text. The dot also matches line breaks, so
// text containing them still matches.
const QRegularExpression kLinePattern(u"^\\[\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\\] (.*)\\r$"_s,
                                      QRegularExpression::DotMatchesEverythingOption);

// The caller's text of a logged line, back in UTF-16.
QString TextOf(const QByteArray& line) {
  // Lines are decoded from the ANSI code page first, so the capture can be compared with UTF-16
  // literals.
  const QRegularExpressionMatch match = kLinePattern.match(codepage::FromAnsi(line));
  return match.hasMatch() ? match.captured(1) : u"<not a log line>"_s;
}

TEST(FaultLineTest, DateSlashesThenTwentyFourHourTime) {
  const QDateTime when(QDate(2026, 12, 5), QTime(14, 3, 9));
  // Month comes before day, the year has two digits, and the hour uses the 24-hour clock.
  EXPECT_EQ(FaultLine(u"Type=5 File=a.cpp Line=3", when),
            u"[12/05/26 14:03:09] Type=5 File=a.cpp Line=3\r\n"_s);
}

TEST(FaultLineTest, GuardTextsNameTheBareSourceFile) {
  // Directories are stripped whether they are written with '/' or '\\'. A "%1" in the file name is
  // kept literally. The code and address appear in lowercase hex without a prefix.
  EXPECT_EQ(ExceptionFaultText("/src/app/MainFrame.cpp", 42), u"Type=5 File=MainFrame.cpp Line=42"_s);
  EXPECT_EQ(MachineFaultText("C:\\src\\Tab %1.cpp", 7, 0xC0000005, 0x7ffe1234),
            u"Type=1 File=Tab %1.cpp Line=7 ExceptCode=c0000005 Address=7ffe1234"_s);
}

TEST_F(FaultLogTest, AppendsLinesInTheAnsiCodePage) {
  LogFault(u"first");
  LogFault(u"网页 2");
  const QList<QByteArray> lines = LogLines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(TextOf(lines[0]), u"first");
  // Compared as raw bytes to show that the file holds ANSI bytes, not UTF-8.
  EXPECT_TRUE(lines[1].endsWith("\xCD\xF8\xD2\xB3 2\r")) << "GBK bytes";
}

TEST_F(FaultLogTest, ANewLogIsTheUsersOwn) {
  LogFault(u"x");
  EXPECT_EQ(FileMode(dir_.Path(u"except.log"_s)), 0600);
}

TEST_F(FaultLogTest, CutsTheTextAtFiveHundredTwelveBytesAndAWholeCharacter) {
  const QString ascii(600, u'x');
  // In the ANSI code page each of these characters takes two bytes, so a 512-byte limit falls in
  // the middle of one.
  const QString chinese = u"a"_s + u"中"_s.repeated(300);
  LogFault(ascii);
  LogFault(chinese);
  const QList<QByteArray> lines = LogLines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(TextOf(lines[0]), ascii.left(512));
  EXPECT_EQ(TextOf(lines[1]), chinese.left(1 + 255)) << "511 bytes: the next character would need 513";
}

TEST_F(FaultLogTest, GuardsLogAndCarryOn) {
  // The macro records the line on which it is used, so the three guards below log consecutive line
  // numbers starting here.
  const int throw_line = __LINE__ + 1;
  EXPECT_FALSE(VELLO_GUARD([] { throw std::runtime_error("boom"); }));
  EXPECT_FALSE(VELLO_GUARD([] { throw 7; }));
  // A thrown MachineFault is logged as Type=1 with its code and address. The standard exception
  // and the thrown int above are both logged as Type=5.
  EXPECT_FALSE(VELLO_GUARD([] { throw MachineFault{0xC0000094, 0x401000}; }));
  bool ran = false;
  // A callable that returns normally makes the guard return true and logs nothing, so the log
  // holds exactly three lines.
  EXPECT_TRUE(VELLO_GUARD([&] { ran = true; }));
  EXPECT_TRUE(ran);
  const QList<QByteArray> lines = LogLines();
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(TextOf(lines[0]), u"Type=5 File=FaultLogTest.cpp Line=%1"_s.arg(throw_line));
  EXPECT_EQ(TextOf(lines[1]), u"Type=5 File=FaultLogTest.cpp Line=%1"_s.arg(throw_line + 1));
  EXPECT_EQ(TextOf(lines[2]),
            u"Type=1 File=FaultLogTest.cpp Line=%1 ExceptCode=c0000094 Address=401000"_s.arg(throw_line + 2));
}

// Kept global because qInstallMessageHandler takes a plain function pointer, which cannot capture
// state.
QStringList g_debug_messages;

void CollectDebugMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
  g_debug_messages << message;
}

TEST_F(FaultLogTest, TheDebugTwinWritesTheSameLineToTheDebugOutput) {
  g_debug_messages.clear();
  const QtMessageHandler previous = qInstallMessageHandler(CollectDebugMessage);
  const int guard_line = __LINE__ + 1;
  VELLO_GUARD_DEBUG([] { throw std::logic_error("x"); });
  // The previous handler is restored before any assertion, so test output is not swallowed by the
  // collector.
  qInstallMessageHandler(previous);
  ASSERT_EQ(g_debug_messages.size(), 1);
  // The debug message has no line end, so '\r' is added to fit the file-line pattern.
  EXPECT_TRUE(kLinePattern.match(g_debug_messages[0] + u'\r').hasMatch())
      << g_debug_messages[0].toStdString();
  EXPECT_TRUE(g_debug_messages[0].endsWith(u"] Type=5 File=FaultLogTest.cpp Line=%1"_s.arg(guard_line)));
  // The debug form writes only to the debug output and never creates the log file.
  EXPECT_FALSE(QFile::exists(dir_.Path(u"except.log"_s)));
}

TEST_F(FaultLogTest, LinesGoToStandardErrorUntilAFolderIsSet) {
  SetFaultLogFolder({});
  ::testing::internal::CaptureStderr();
  LogFault(u"early");
  const std::string captured = ::testing::internal::GetCapturedStderr();
  // chopped(1) removes the final '\n' so that the pattern's trailing '\r' lines up.
  EXPECT_TRUE(kLinePattern.match(QString::fromStdString(captured).chopped(1)).hasMatch()) << captured;
  EXPECT_TRUE(QString::fromStdString(captured).endsWith(u"] early\r\n"));
}

TEST_F(FaultLogTest, ALogThatCannotBeOpenedLosesTheLineQuietly) {
  SetFaultLogFolder(dir_.Path(u"no/such/folder"_s));
  LogFault(u"lost");
  // LogFault does not create missing folders, and the line is dropped without an error.
  EXPECT_FALSE(QDir(dir_.Path(u"no"_s)).exists());
}

// Four threads of 50 lines each must give 200 lines that each match the pattern whole, which shows
// that no two writes were interleaved within a line.
TEST_F(FaultLogTest, ThreadsAppendWholeLines) {
  std::vector<QThread*> threads;
  for (int t = 0; t < 4; ++t) {
    threads.push_back(QThread::create([t] {
      for (int i = 0; i < 50; ++i) LogFault(u"thread %1 line %2 "_s.arg(t).arg(i) + QString(100, u'x'));
    }));
    threads.back()->start();
  }
  for (QThread* thread : threads) {
    thread->wait();
    delete thread;
  }
  const QList<QByteArray> lines = LogLines();
  ASSERT_EQ(lines.size(), 200);
  for (const QByteArray& line : lines) EXPECT_TRUE(kLinePattern.match(QString::fromLatin1(line)).hasMatch());
}

}  // namespace
