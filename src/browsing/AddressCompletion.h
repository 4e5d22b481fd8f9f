#pragma once

#include <QString>
#include <QStringView>

#include "browsing/SuggestionList.h"

class HistoryIndex;
struct SearchEngine;

// Completion of the address field while the user types: the rows of the
// drop-down list and the tail the field takes on inline. No widget: the edit
// hands in its text and applies the result.
class AddressCompletion {
 public:
  // At this processor load or above nothing is completed.
  static constexpr int kBusyLoadPercent = 50;

  struct Input {
    QString field_text;
    bool deleting = false;  // the edit was Backspace (or Delete)
    int cpu_load_percent = 0;
  };

  struct Result {
    enum class Action { kNothing, kHide, kShow };
    Action action = Action::kNothing;
    SuggestionList suggestions;
    // The field's new text when completed inline; the added tail from
    // `tail_start` to the end is to be selected. -1: the field stays.
    QString field_text;
    qsizetype tail_start = -1;
  };

  // `history` may be null (no history to read); `engine` is the current
  // search engine, used for text with characters of code 128 or above.
  static Result Complete(const Input& input, const HistoryIndex* history, const SearchEngine& engine);

  // Where history addresses must begin for lower-cased typed text: "ab" reads
  // as "http://www.ab", "www.ab" as "http://www.ab", "ab.cn" as "http://ab.cn",
  // "localhost:80" as "http://localhost:80".
  static QString HistoryPrefix(QStringView lower_text);
  // "scheme://host/" of an "http" address; empty without a host.
  static QString SiteRoot(QStringView url);

 private:
  static QString VisitLabel(QStringView typed);
  static QString SearchLabel(QStringView engine_name, QStringView typed);
  static void AddKeywordRows(QStringView typed, const HistoryIndex* history, const SearchEngine& engine,
                             SuggestionList& list);
  static void AddAddressRows(QStringView lower_text, const HistoryIndex* history, SuggestionList& list);
  static void CompleteInline(QStringView typed, QStringView lower_text, bool deleting, Result& result);
};
