#pragma once

#include <QObject>
#include <functional>

class TabHost;

// The start page's search box: its button (clicked, or Enter in the box)
// has the program read the box and open the text as the address bar opens
// typed text: keywords go to the current search engine, addresses open.
class StartPageSearch : public QObject {
  Q_OBJECT

 public:
  static inline const QString kTextId = QStringLiteral("searchText");
  static inline const QString kButtonId = QStringLiteral("searchButton");

  using OpenText = std::function<void(const QString& text)>;

  StartPageSearch(TabHost& tabs, OpenText open_text, QObject* parent = nullptr);

 private:
  void OnClicked(int tab_id, const QString& page_name, const QString& element_id);

  TabHost& tabs_;
  OpenText open_text_;
};
