#pragma once

#include <QString>
#include <QStringView>

// Turns the text of the address field into what to do with it: open an
// address, search for keywords, or nothing. No widget: the address bar hands
// in the field text and the keys held and applies the decision.
class AddressFixup {
 public:
  // The field text is read up to this many characters.
  static constexpr qsizetype kMaxFieldChars = 2048;

  struct Decision {
    enum class Action { kNothing, kNavigate, kSearch };
    Action action = Action::kNothing;
    QString text;  // the address to open, or the keywords to search for

    friend bool operator==(const Decision&, const Decision&) = default;
  };

  // Cut to the field limit, every blank (U+0020) removed, "。" as ".".
  static QString Clean(QStringView field_text);

  // Text with a character of code 128 or above is searched for, unless it
  // starts as an address does ("http:", "https:", "www.").
  static bool IsKeywordText(QStringView text);
  // ':' '/' '\' or '.' inside, or exactly "localhost"; never keyword text.
  static bool IsAddressLike(QStringView text);

  // The Go button and plain Enter: Ctrl held makes "abc" "http://www.abc.com";
  // "mnu:blank" stands for "about:blank".
  static Decision Go(QStringView field_text, bool ctrl);

  // Enter with Ctrl and/or Shift: a selected tail from `selection_start` to
  // `selection_end` (the inline completion) is cut off first; Shift gives
  // ".net", Ctrl alone ".com".
  static Decision EnterWithModifiers(QStringView field_text, qsizetype selection_start,
                                     qsizetype selection_end, bool shift);

  // "http://" in front of a text that holds neither "//" nor ":", and of a
  // host with a port ("127.0.0.1:3456", "localhost:8080/x").
  static QString WithScheme(QStringView address);
  // A host (a name with a dot, "localhost" or "[v6 address]") followed by
  // ':' and a port that may still be being typed, then the end or a path:
  // no scheme, however much it looks like one.
  static bool StartsWithHostAndPort(QStringView text);

 private:
  static QString WithSiteSuffix(const QString& text, QStringView suffix);
  static Decision Decide(const QString& text);
};
