#include "browsing/KeywordHistory.h"

#include "browsing/SearchAddress.h"
#include "common/IniLine.h"
#include "history/RecentStore.h"

#include <algorithm>

QStringList KeywordHistory::Read() const { return store_.Keywords().mid(0, kMaxRead); }

bool KeywordHistory::Record(QStringView keyword, bool browser_trace) {
  if (browser_trace) return false;
  const QString key = KeyOf(keyword.first(std::min(keyword.size(), SearchAddress::kMaxKeywordChars)));
  if (key.isEmpty()) return false;
  // Keys are unique without regard to case: the first spelling stays. The
  // list is changed as stored at that moment, with other windows' searches.
  return store_.UpdateKeywords([&key](const QStringList& stored) {
    QStringList keys{key};
    for (const QString& old : stored.mid(0, kMaxRead)) {
      const bool known = std::any_of(keys.begin(), keys.end(), [&](const QString& k) { return SameIniName(k, old); });
      if (!known) keys << old;
    }
    return keys;
  });
}

bool KeywordHistory::Clear() { return store_.ClearKeywords(); }

QString KeywordHistory::KeyOf(QStringView keyword) {
  const qsizetype equals = keyword.indexOf(u'=');
  return TrimIniBlanks(equals < 0 ? keyword : keyword.first(equals)).toString();
}
