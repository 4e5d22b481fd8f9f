/*
 * Checks that visible interface texts are Chinese: the engine's page context menu and Qt's own
 * words in the about dialog, a non-native file dialog and the print preview. A text passes when it
 * holds at least one Han character, so a Chinese word with an accelerator letter still passes.
 * NotChinese gathers the texts that fail so a failing check prints them.
 */
#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>

#include "QtPrinters.h"
#include "TabsFixture.h"
#include "app/AboutDialog.h"

namespace {

bool IsChinese(const QString& text) {
  // Static so the pattern is built once; \p{Han} matches any character of the Han script.
  static const QRegularExpression kHan(QStringLiteral("\\p{Han}"));
  return text.contains(kHan);
}

// Texts with letters that are not Chinese, for a readable failure.
QStringList NotChinese(const QStringList& texts) {
  QStringList found;
  for (const QString& text : texts) {
    if (!IsChinese(text)) found << text;
  }
  return found;
}

// Separators and empty texts carry no words, so they are left out of the check.
QStringList ActionTexts(const QList<QAction*>& actions) {
  QStringList texts;
  for (const QAction* action : actions) {
    if (!action->isSeparator() && !action->text().isEmpty()) texts << action->text();
  }
  return texts;
}

using ChineseInterfaceTest = TabsFixture;

// The engine's own items (back, reload, copy …) come from its locale.
TEST_F(ChineseInterfaceTest, PageContextMenuSpeaksChinese) {
  server_.Serve("/menu", "<html><head><title>menu</title></head><body style='height:2000px'>text</body></html>");
  tabs_->OpenTab(0, server_.Url("/menu"), true);
  ASSERT_TRUE(WaitForTitle(0, "menu"));
  QMenu* menu = OpenContextMenu(0);
  ASSERT_NE(menu, nullptr);
  const QStringList texts = ActionTexts(menu->actions());
  menu->close();
  // Asking for at least four items keeps an empty or near-empty menu from passing the Chinese
  // check trivially; the joined texts show up on failure.
  EXPECT_GE(texts.size(), 4) << texts.join(" | ").toStdString();
  EXPECT_EQ(NotChinese(texts), QStringList());
}

// Qt's own words in the program's dialogs: buttons, file dialogs, print preview.
TEST_F(ChineseInterfaceTest, QtsOwnWordsAreChinese) {
  AboutDialog about;
  const auto* ok = about.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  EXPECT_EQ(ok->text(), "确定");

  QFileDialog files;
  // Only Qt's own dialog has QLabel and QPushButton children to find; a native dialog would leave
  // both lists empty.
  files.setOption(QFileDialog::DontUseNativeDialog);
  QStringList file_texts;
  for (const QLabel* label : files.findChildren<QLabel*>()) {
    if (!label->text().isEmpty()) file_texts << label->text();
  }
  for (const QPushButton* button : files.findChildren<QPushButton*>()) {
    if (!button->text().isEmpty()) file_texts << button->text();
  }
  EXPECT_FALSE(file_texts.isEmpty());
  EXPECT_EQ(NotChinese(file_texts), QStringList());

  QPrintPreviewDialog preview;
  // All actions of the preview, toolbar ones included, are checked for Chinese.
  const QStringList preview_texts = ActionTexts(preview.findChildren<QAction*>());
  EXPECT_FALSE(preview_texts.isEmpty());
  EXPECT_EQ(NotChinese(preview_texts), QStringList());
}

}  // namespace
