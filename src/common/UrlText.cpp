/*
 * Two address checks: cutting the host out of an http address, and spotting characters outside
 * ASCII.
 */
#include "common/UrlText.h"

#include <algorithm>

namespace urltext {

QString HostOf(QStringView address) {
  if (!address.startsWith(u"http", Qt::CaseInsensitive)) return {};
  const qsizetype slashes = address.indexOf(u"//");
  if (slashes < 0) return {};
  const QStringView rest = address.sliced(slashes + 2);
  const qsizetype end = rest.indexOf(u'/');
  return (end < 0 ? rest : rest.first(end)).toString();
}

bool HasNonAscii(QStringView text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 128; });
}

}  // namespace urltext
