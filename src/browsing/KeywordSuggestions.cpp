/*
 * Builds drop-down rows from the stored keywords in their stored order. Each keyword row uses the
 * keyword as both its text and its value.
 */
#include "browsing/KeywordSuggestions.h"

SuggestionList KeywordSuggestions::ForEmptyField(const QStringList& keywords) {
  SuggestionList list;
  if (keywords.isEmpty()) return list;
  for (const QString& keyword : keywords) AddKeyword(list, keyword);
  // The clear row's keyword is empty, which sets it apart from keyword rows.
  list.Add(QString(), kClearRow);
  return list;
}

SuggestionList KeywordSuggestions::Matching(const QStringList& keywords, QStringView text) {
  SuggestionList list;
  if (text.isEmpty()) return list;
  const QString lower_text = text.toString().toLower();
  for (const QString& keyword : keywords) {
    // Each stored keyword is searched as stored for the lower-cased text.
    if (keyword.contains(lower_text)) AddKeyword(list, keyword);
  }
  return list;
}
