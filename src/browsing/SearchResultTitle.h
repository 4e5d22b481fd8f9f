#pragma once

#include <QString>
#include <QStringView>

// Recognises the result page of a known search site by its title and gives
// back the keywords it shows, for the keyword field of the search bar.
class SearchResultTitle {
 public:
  // The keywords of the first pattern the title matches; empty for none.
  static QString KeywordsOf(QStringView title);
};
