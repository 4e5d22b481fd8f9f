/*
 * Shows PageFacts as a form of selectable plain-text rows with a single OK button. It gathers
 * those facts from a live page by running the snapshot script in the program's own script world,
 * apart from page script. The answer arrives asynchronously and is turned into PageFacts before
 * the callback runs.
 */
#include "browsing/PagePropertiesDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace {

constexpr int kMinimumWidth = 440;

}  // namespace

PagePropertiesDialog::PagePropertiesDialog(const PageFacts& facts, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("网页属性"));
  setMinimumWidth(kMinimumWidth);
  auto* form = new QFormLayout;
  for (const auto& [label, text] : facts.Rows()) {
    // Page texts are shown as plain text, never as markup.
    auto* value = new QLabel;
    value->setTextFormat(Qt::PlainText);
    value->setText(text);
    value->setWordWrap(true);
    // Mouse selection lets the user copy a value, and word wrap lets a long value break over
    // lines.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(label, value);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

void PagePropertiesDialog::Gather(QWebEnginePage* page, std::function<void(const PageFacts&)> done) {
  page->runJavaScript(PageFacts::kSnapshotScript, QWebEngineScript::ApplicationWorld,
                      [done = std::move(done)](const QVariant& snapshot) {
                        // An invalid answer comes when the page is being destroyed.
                        if (snapshot.isValid()) done(PageFacts::FromSnapshot(snapshot.toMap()));
                      });
}
