#pragma once

#include <QDialog>
#include <functional>

#include "browsing/PageFacts.h"

class QWebEnginePage;

// "网页属性": title, address, type, encoding, size and dates of a page.
class PagePropertiesDialog : public QDialog {
  Q_OBJECT

 public:
  PagePropertiesDialog(const PageFacts& facts, QWidget* parent = nullptr);

  // Collects the facts of the page shown now; `done` does not run when the
  // page goes away first.
  static void Gather(QWebEnginePage* page, std::function<void(const PageFacts&)> done);
};
