#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class SearchEngines;

// The result address of a keyword search: the engine's template with the
// encoded keyword in place of every "%s", then the affiliate parameter of the
// engine's domain.
class SearchAddress {
 public:
  // Channel numbers of the affiliate parameter: where the search started.
  static constexpr int kFromAddressBar = 1;
  static constexpr int kFromSearchBar = 2;
  // The keyword field is read up to this many characters.
  static constexpr qsizetype kMaxKeywordChars = 2048;

  enum class Encoding { kUtf8, kAnsi };

  // The keyword as searched and recorded: cut to the field limit, lower case.
  static QString KeywordOf(QStringView field_text);

  // UTF-8 for the engines at positions 1 and 3, the ANSI code page otherwise.
  static Encoding EncodingFor(int position);

  // ASCII letters and digits stay, white space becomes "+", every other byte
  // "%" and two upper-case hexadecimal digits.
  static QString FormEncode(QByteArrayView bytes);

  static QString Build(QStringView url_template, QStringView keyword, Encoding encoding, int channel);

  // A search with the engine chosen by the option "Index".
  static QString ForEngine(const SearchEngines& engines, int index, QStringView keyword, int channel);

  // The parameter for the first known domain the address holds; empty for none.
  static QString AffiliateParameter(QStringView address, int channel);

 private:
  static QByteArray KeywordBytes(QStringView keyword, Encoding encoding);
};
