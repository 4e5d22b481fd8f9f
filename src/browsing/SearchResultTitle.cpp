/*
 * Takes the keywords out of a search result page title by stripping the first known prefix or
 * suffix it matches, trying them in table order; a title that matches none gives an empty string.
 */
#include "browsing/SearchResultTitle.h"

namespace {

struct TitlePattern {
  bool prefix;  // otherwise a suffix
  QStringView text;
};

// First match wins.
constexpr TitlePattern kPatterns[] = {
    {true, u"百度搜索_"},
    {false, u" - Google 搜索"},
    {false, u" - 有道搜索"},
    {false, u"搜狗搜索"},
    {false, u" - 必应 Bing"},
    {false, u"_淘宝搜索"},
    {false, u"搜索结果 -- Sefa,一流搜索,一路相伴!"},
};

}  // namespace

QString SearchResultTitle::KeywordsOf(QStringView title) {
  for (const TitlePattern& pattern : kPatterns) {
    if (pattern.prefix && title.startsWith(pattern.text)) return title.sliced(pattern.text.size()).toString();
    if (!pattern.prefix && title.endsWith(pattern.text)) return title.chopped(pattern.text.size()).toString();
  }
  return {};
}
