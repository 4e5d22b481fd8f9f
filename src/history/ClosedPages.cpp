/*
 * Keeps closed pages in a QList, oldest first. Add filters the pages and removes duplicates,
 * NewestFirst and TakeAt turn that order around for the drop-down, and the section lines read and
 * write the list in file order.
 */
#include "history/ClosedPages.h"

#include <algorithm>

#include "common/IniFile.h"
#include "history/RecentLine.h"

ClosedPages ClosedPages::FromSectionLines(const QStringList& lines) {
  ClosedPages pages;
  for (const QString& line : lines) pages.Add(recentline::FromLine(line));
  return pages;
}

QStringList ClosedPages::SectionLines() const {
  QStringList lines;
  // With 25 pages, i starts at 5, so pages 5 to 24 are written, oldest first.
  for (qsizetype i = std::max<qsizetype>(0, pages_.size() - kWrittenAtExit); i < pages_.size(); ++i)
    lines.append(recentline::ToLine(pages_[i]));
  return recentline::FitSection(lines, IniFile::kSectionBufferChars);
}

bool ClosedPages::Add(const RecentPage& page) {
  if (page.address.isEmpty() || page.title.isEmpty()) return false;
  if (!page.address.startsWith(u"http", Qt::CaseInsensitive)) return false;
  if (!pages_.isEmpty() && pages_.last().address == page.address) return false;
  // Any older entry with the same address is dropped before the append, so each address appears
  // only once.
  pages_.removeIf([&](const RecentPage& old) { return old.address == page.address; });
  pages_.append(page);
  return true;
}

QList<RecentPage> ClosedPages::NewestFirst() const {
  return QList<RecentPage>(pages_.rbegin(), pages_.rend());
}

void ClosedPages::Remove(const QString& address) {
  pages_.removeIf([&](const RecentPage& page) { return page.address == address; });
}

std::optional<RecentPage> ClosedPages::TakeAt(qsizetype newest_first_index) {
  if (newest_first_index < 0 || newest_first_index >= pages_.size()) return std::nullopt;
  // Index 0 from the newest end is the last element. For example, with 4 pages, index 1 takes
  // element 2.
  return pages_.takeAt(pages_.size() - 1 - newest_first_index);
}
