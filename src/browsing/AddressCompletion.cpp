/*
 * Computes address-field completion without touching widgets. Complete caps the typed text and
 * then fills the suggestion list in one of two ways. For keyword text, it adds a search row plus
 * history pages whose title contains the text. For address text, it adds history addresses under a
 * derived prefix, with each site root ahead of its first page. For address text, the first row
 * also drives inline completion of the field, and the result tells the edit whether to hide or
 * show the list and what tail to select.
 */
#include "browsing/AddressCompletion.h"

#include "browsing/AddressFixup.h"
#include "browsing/SearchAddress.h"
#include "browsing/SearchEngines.h"
#include "common/UrlText.h"
#include "history/HistoryIndex.h"

#include <algorithm>

namespace {

bool IsFull(const SuggestionList& list) { return list.Count() >= SuggestionList::kCompletionLimit; }

}  // namespace

AddressCompletion::Result AddressCompletion::Complete(const Input& input, const HistoryIndex* history,
                                                      const SearchEngine& engine) {
  Result result;
  // Under load the result stays kNothing, so the edit leaves the list as it is; empty text, by
  // contrast, hides it.
  if (input.cpu_load_percent >= kBusyLoadPercent) return result;
  const QStringView typed = QStringView(input.field_text).first(std::min(input.field_text.size(), AddressFixup::kMaxFieldChars));
  result.action = Result::Action::kHide;
  if (typed.isEmpty()) return result;

  const bool keywords = AddressFixup::IsKeywordText(typed);
  const QString lower_text = typed.toString().toLower();
  if (keywords) {
    AddKeywordRows(typed, history, engine, result.suggestions);
  } else {
    AddAddressRows(lower_text, history, result.suggestions);
  }
  if (result.suggestions.IsEmpty()) return result;
  if (!keywords) {
    CompleteInline(typed, lower_text, input.deleting, result);
    // While deleting, the list is hidden and no tail is added, so Backspace is not immediately
    // undone by a new completion.
    if (input.deleting) return result;
  }
  result.action = Result::Action::kShow;
  return result;
}

void AddressCompletion::AddKeywordRows(QStringView typed, const HistoryIndex* history, const SearchEngine& engine,
                                       SuggestionList& list) {
  if (!engine.url_template.isEmpty()) {
    // Always the ANSI code page here, whatever the engine's position.
    list.Add(SearchAddress::Build(engine.url_template, typed, SearchAddress::Encoding::kAnsi,
                                  SearchAddress::kFromAddressBar),
             SearchLabel(engine.name, typed));
  }
  if (!history) return;
  history->ForEachTitleContaining(typed, [&](const HistorySuggestion& page) {
    // Duplicates are skipped, and returning false stops the walk once the list reaches
    // kCompletionLimit.
    if (list.Find(page.address) < 0) list.Add(page.address, page.title);
    return !IsFull(list);
  });
}

void AddressCompletion::AddAddressRows(QStringView lower_text, const HistoryIndex* history, SuggestionList& list) {
  if (!history) return;
  bool page_added = false;
  history->ForEachAddressStartingWith(HistoryPrefix(lower_text), [&](const HistorySuggestion& page) {
    if (!list.IsEmpty() && page.address == list.Item(0).url) {
      // The site root listed first gets its own title when it comes along.
      list.Item(0).title = page.title;
      return true;
    }
    if (list.Find(page.address) >= 0) return true;
    if (!page_added) {
      const QString root = SiteRoot(page.address);
      if (!root.isEmpty() && root != page.address) list.Add(root, QString());
      page_added = true;
    }
    list.Add(page.address, page.title);
    return !IsFull(list);
  });
}

void AddressCompletion::CompleteInline(QStringView typed, QStringView lower_text, bool deleting, Result& result) {
  Suggestion& first = result.suggestions.Item(0);
  const QString host = urltext::HostOf(first.url);
  const QString& candidate = host.isEmpty() ? first.url : host;
  const qsizetype match = candidate.indexOf(lower_text, 0, Qt::CaseInsensitive);
  if (match < 0 || deleting) {
    // Without a match, the first row is replaced by one that visits the typed text itself.
    first = {typed.toString(), VisitLabel(typed)};
    if (deleting) result.action = Result::Action::kHide;
    return;
  }
  const qsizetype match_end = match + lower_text.size();
  // Nothing is added when the typed text already reaches the candidate's end; field_text stays
  // empty and tail_start stays -1.
  if (match_end >= candidate.size()) return;
  result.field_text = typed.toString() + candidate.sliced(match_end);
  result.tail_start = typed.size();
}

QString AddressCompletion::HistoryPrefix(QStringView lower_text) {
  if (AddressFixup::StartsWithHostAndPort(lower_text)) return QStringLiteral("http://") + lower_text.toString();
  if (lower_text.contains(u':')) return lower_text.toString();
  if (!lower_text.contains(u'.')) {
    return (lower_text.startsWith(u"ww") ? QStringLiteral("http://") : QStringLiteral("http://www.")) +
           lower_text.toString();
  }
  return QStringLiteral("http://") + lower_text.toString();
}

QString AddressCompletion::SiteRoot(QStringView url) {
  const QString host = urltext::HostOf(url);
  if (host.isEmpty()) return {};
  const qsizetype slashes = url.indexOf(u"//");
  return url.first(slashes + 2).toString() + host + u'/';
}

QString AddressCompletion::VisitLabel(QStringView typed) { return QStringLiteral("访问 ") + typed.toString(); }

QString AddressCompletion::SearchLabel(QStringView engine_name, QStringView typed) {
  // One pass, so a "%" in the typed text is never read as a place marker.
  return QStringLiteral("使用 %1 搜索 %2 ").arg(engine_name, typed);
}
