#include "browsing/EnginePage.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWebEngineView>

#include "browsing/PageDialogs.h"

namespace {

// The tab may close while a script dialog waits: its view then deletes the
// dialog, so the dialog is watched instead of owned.
template <typename Dialog>
QPointer<Dialog> Unowned(std::unique_ptr<Dialog> dialog) {
  return QPointer<Dialog>(dialog.release());
}

}  // namespace

EnginePage::EnginePage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

bool EnginePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) {
  if (is_main_frame) {
    popups_.PageLoadStarted();
    emit MainFrameNavigationStarted(url);
  }
  return QWebEnginePage::acceptNavigationRequest(url, type, is_main_frame);
}

void EnginePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) {
  // Page script errors are the page's business; nothing is shown or logged.
}

void EnginePage::javaScriptAlert(const QUrl&, const QString& text) {
  const QPointer<QMessageBox> box = Unowned(page_dialogs::Message(text, false, QWebEngineView::forPage(this)));
  box->exec();
  delete box;
}

bool EnginePage::javaScriptConfirm(const QUrl&, const QString& text) {
  const QPointer<QMessageBox> box = Unowned(page_dialogs::Message(text, true, QWebEngineView::forPage(this)));
  const bool confirmed = box->exec() == QMessageBox::Ok;
  delete box;
  return confirmed;
}

bool EnginePage::javaScriptPrompt(const QUrl&, const QString& text, const QString& default_value, QString* result) {
  const QPointer<QInputDialog> dialog =
      Unowned(page_dialogs::Prompt(text, default_value, QWebEngineView::forPage(this)));
  const bool accepted = dialog->exec() == QDialog::Accepted && dialog;
  if (accepted && result) *result = dialog->textValue();
  delete dialog;
  return accepted;
}
