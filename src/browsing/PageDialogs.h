#pragma once

#include <QString>
#include <memory>

class QInputDialog;
class QMessageBox;
class QWidget;

// The dialogs a page's script opens (alert, confirm, prompt), in the
// program's language. The page's words are shown as written: never markup.
namespace page_dialogs {

// An alert (OK only) or a confirm (OK and Cancel).
std::unique_ptr<QMessageBox> Message(const QString& text, bool with_cancel, QWidget* parent);
std::unique_ptr<QInputDialog> Prompt(const QString& text, const QString& default_value, QWidget* parent);

}  // namespace page_dialogs
