#pragma once

#include <QWidget>

#include "browsing/BarServices.h"

class QMenu;
class QToolButton;
class XSearchEdit;

// The search bar: the engine chooser, the keyword field and the search
// button. A search opens the engine's result address in a new tab (a signal
// for the frame) and records the keyword unless no traces are kept.
class XSearchBar : public QWidget {
  Q_OBJECT

 public:
  explicit XSearchBar(const BarServices& services, QWidget* parent = nullptr);

  XSearchEdit* Edit() const { return edit_; }
  QToolButton* SearchButton() const { return search_button_; }

  // The engine menu: one entry per engine, its site icon or a page, the
  // current one checked.
  void FillEngineMenu(QMenu* menu);
  // Makes engine `position` (from 1) the current one and stores it; searches
  // at once when the field holds a keyword.
  void ChooseEngine(int position);

 public slots:
  // Puts a keyword in the field (the address bar does so before Search).
  void SetKeyword(const QString& keyword);
  // Searches the field's keyword, lower-cased, with the current engine;
  // `channel` is SearchAddress::kFromAddressBar or kFromSearchBar.
  void Search(bool activate, int channel);
  // The active tab's title: a known result page's keyword goes into the field.
  void SetActiveTitle(const QString& title);

 signals:
  // Open in a new tab right of the active one.
  void OpenInNewTabRequested(const QString& address, bool activate);

 private:
  int CurrentIndex() const;
  void ShowCurrentEngine();

  BarServices services_;
  QToolButton* engine_button_;
  XSearchEdit* edit_;
  QToolButton* search_button_;
};
