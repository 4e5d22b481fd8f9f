#pragma once

#include <QStringView>

// One line of an INI text as the private-profile functions see it. Names and
// values are views into the line, trimmed of blanks (space, tab, CR, LF,
// vertical tab, form feed).
struct IniLine {
  enum class Kind { kBlank, kComment, kSection, kEntry };

  Kind kind = Kind::kBlank;
  QStringView name;        // section name, or the key of an entry
  QStringView value;       // entries only: the text after the first "="
  bool has_value = false;  // an entry line without "=" is a key with no value

  // "[name]" (the name ends at the last "]"), "; comment", "key=value" or "key".
  static IniLine Parse(QStringView line);
};

QStringView TrimIniBlanks(QStringView text);

// Section and key names compare without case.
bool SameIniName(QStringView a, QStringView b);
