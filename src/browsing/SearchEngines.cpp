/*
 * Reads and writes the search engine list in the "Search" section of an INI file, with a built-in
 * list of four engines as the fallback. Load parses each line, and when the section yields nothing
 * it writes the defaults back. LoadShared runs Load under the file lock and falls back to the
 * defaults once more. Save stores each "=" in a template as a blank, and FromLine turns blanks
 * back into "=".
 */
#include "browsing/SearchEngines.h"

#include "browsing/SearchHosts.h"
#include "common/IniFile.h"
#include "platform/LockedFileUpdate.h"

namespace {

const QString kSection = QStringLiteral("Search");

QString Address(QStringView host, QStringView path_and_query) {
  return QStringLiteral("http://") + host.toString() + path_and_query.toString();
}

}  // namespace

SearchEngines SearchEngines::Defaults() {
  using namespace search_hosts;
  return SearchEngines({
      {QStringLiteral("Sefa搜索"), Address(kSefaHost, u"/s?q=%s")},
      {QStringLiteral("百度"), Address(kBaiduHost, u"/s?wd=%s")},
      {QStringLiteral("谷歌"), Address(kGoogleHost, u"/search?q=%s")},
      {QStringLiteral("淘宝"), Address(kTaobaoHost, u"/browse/search_auction.htm?q=%s")},
  });
}

SearchEngines SearchEngines::Load(IniFile& recent) {
  QList<SearchEngine> engines;
  for (const QString& line : recent.ReadSection(kSection, IniFile::kSectionBufferChars)) {
    engines << FromLine(line);
  }
  if (!engines.isEmpty()) return SearchEngines(std::move(engines));
  SearchEngines defaults = Defaults();
  defaults.Save(recent);
  return defaults;
}

SearchEngines SearchEngines::LoadShared(const QString& recent_path) {
  SearchEngines engines;
  platform::UpdateIniFileLocked(recent_path, [&engines](IniFile& recent) { engines = Load(recent); });
  // Load never returns an empty list, so the list is empty here only when the locked update did
  // not run the callback.
  return engines.List().isEmpty() ? Defaults() : engines;
}

bool SearchEngines::Save(IniFile& recent) const {
  QStringList lines;
  qsizetype used = 0;
  for (const SearchEngine& engine : engines_) {
    QString line = engine.name + u'=' + QString(engine.url_template).replace(u'=', u' ');
    used += line.size() + 1;  // each line ends in a terminator
    // The running total includes the line being added, so the line that brings it to the limit is
    // dropped, and so is every line after it.
    if (used >= kMaxWrittenChars) break;
    lines << std::move(line);
  }
  if (lines.isEmpty()) return recent.DeleteSection(kSection);
  return recent.WriteSection(kSection, lines);
}

int SearchEngines::Position(int index) const {
  return index >= 1 && index <= engines_.size() ? index : 1;
}

SearchEngine SearchEngines::At(int index) const {
  return engines_.isEmpty() ? SearchEngine{} : engines_[Position(index) - 1];
}

SearchEngine SearchEngines::FromLine(const QString& line) {
  if (line.startsWith(u"Vello")) return Defaults().List().first();
  const qsizetype equals = line.indexOf(u'=');
  if (equals < 0) return {line, {}};
  return {line.first(equals), line.sliced(equals + 1).replace(u' ', u'=')};
}
