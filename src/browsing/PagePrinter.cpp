/*
 * Runs the page-setup, print and preview dialogs on one shared QPrinter, so setup choices carry
 * into later prints. printing_ refuses a new print or preview while the engine is still printing.
 * It is cleared when the view reports printFinished or is destroyed.
 */
#include "browsing/PagePrinter.h"

#include <QEventLoop>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWebEngineView>

PagePrinter::PagePrinter(QWidget* dialog_parent)
    : QObject(dialog_parent), dialog_parent_(dialog_parent), printer_(std::make_unique<QPrinter>()) {}

PagePrinter::~PagePrinter() = default;

void PagePrinter::PageSetup() {
  QPageSetupDialog dialog(printer_.get(), dialog_parent_);
  dialog.exec();
}

void PagePrinter::Print(QWebEngineView* view) {
  if (printing_) return;
  QPointer<QWebEngineView> target(view);
  QPrintDialog dialog(printer_.get(), dialog_parent_);
  // The view may be destroyed while the modal dialog runs; the QPointer catches that before
  // printing starts.
  if (dialog.exec() != QDialog::Accepted || !target) return;
  printing_ = true;
  connect(target, &QWebEngineView::printFinished, this, [this] { printing_ = false; }, Qt::SingleShotConnection);
  connect(target, &QObject::destroyed, this, [this] { printing_ = false; }, Qt::SingleShotConnection);
  target->print(printer_.get());
}

void PagePrinter::Preview(QWebEngineView* view) {
  if (printing_) return;
  QPointer<QWebEngineView> target(view);
  QPrintPreviewDialog dialog(printer_.get(), dialog_parent_);
  // The dialog wants the pages drawn before the signal returns; the engine
  // prints asynchronously, so wait for it here.
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this, target](QPrinter* printer) {
    if (!target) return;
    QEventLoop wait;
    connect(target, &QWebEngineView::printFinished, &wait, &QEventLoop::quit);
    connect(target, &QObject::destroyed, &wait, &QEventLoop::quit);
    printing_ = true;
    target->print(printer);
    // The nested loop keeps events flowing until the engine finishes or the view goes, so the
    // pages are drawn before paintRequested returns.
    wait.exec();
    printing_ = false;
  });
  dialog.exec();
}
