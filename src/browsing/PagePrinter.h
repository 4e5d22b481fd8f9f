#pragma once

#include <QObject>
#include <memory>

class QPrinter;
class QWebEngineView;
class QWidget;

// Printing of pages: one printer whose page setup the print and the preview
// use. The engine prints one page at a time.
class PagePrinter : public QObject {
  Q_OBJECT

 public:
  explicit PagePrinter(QWidget* dialog_parent);
  ~PagePrinter() override;

  void PageSetup();
  void Print(QWebEngineView* view);
  void Preview(QWebEngineView* view);

 private:
  QWidget* dialog_parent_;
  std::unique_ptr<QPrinter> printer_;
  bool printing_ = false;
};
