/*
 * Builds the alert, confirm and prompt dialogs without showing them. The caller owns each one
 * through the returned pointer and decides how to show it. Each dialog switches its label to plain
 * text before the page's words go in.
 */
#include "browsing/PageDialogs.h"

#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

namespace page_dialogs {

namespace {

const QString kTitle = QStringLiteral("来自网页的消息");

}  // namespace

std::unique_ptr<QMessageBox> Message(const QString& text, bool with_cancel, QWidget* parent) {
  // with_cancel picks a Question box with OK and Cancel, or else an Information box with OK alone;
  // the text is left empty here and set once the format is plain.
  auto box = std::make_unique<QMessageBox>(with_cancel ? QMessageBox::Question : QMessageBox::Information, kTitle,
                                           QString(), with_cancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
                                           parent);
  box->setTextFormat(Qt::PlainText);
  box->setText(text);
  return box;
}

std::unique_ptr<QInputDialog> Prompt(const QString& text, const QString& default_value, QWidget* parent) {
  auto dialog = std::make_unique<QInputDialog>(parent);
  dialog->setWindowTitle(kTitle);
  dialog->setInputMode(QInputDialog::TextInput);
  dialog->setLabelText(text);
  // The dialog offers no text format of its own; its one label is the message.
  if (auto* label = dialog->findChild<QLabel*>()) label->setTextFormat(Qt::PlainText);
  dialog->setTextValue(default_value);
  return dialog;
}

}  // namespace page_dialogs
