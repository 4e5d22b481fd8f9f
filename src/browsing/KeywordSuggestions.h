#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include "browsing/SuggestionList.h"

// The rows of the search bar's drop-down list: searched keywords, each row's
// text being its keyword, and the row that clears them.
class KeywordSuggestions {
 public:
  static inline const QString kClearRow = QStringLiteral("清空搜索历史列表");

  // A click into the empty field: every stored keyword, then the clear row
  // (a row without keyword); nothing when none is stored.
  static SuggestionList ForEmptyField(const QStringList& keywords);
  // While typing: the stored keywords that contain the lower-cased text, in
  // their order; nothing for empty text.
  static SuggestionList Matching(const QStringList& keywords, QStringView text);

 private:
  static void AddKeyword(SuggestionList& list, const QString& keyword) { list.Add(keyword, keyword); }
};
