#pragma once

#include <QList>
#include <QString>
#include <utility>

class IniFile;

struct SearchEngine {
  QString name;
  QString url_template;  // "%s" where the encoded keyword goes

  friend bool operator==(const SearchEngine&, const SearchEngine&) = default;
};

// The list of search engines, kept in Recent.ini section "Search" as one
// "name=template" line per engine. An "=" inside a template is stored as a
// blank and read back as "=".
class SearchEngines {
 public:
  // The section text written stays below this many characters.
  static constexpr qsizetype kMaxWrittenChars = 32765;

  SearchEngines() = default;
  explicit SearchEngines(QList<SearchEngine> engines) : engines_(std::move(engines)) {}

  // Sefa搜索, 百度, 谷歌, 淘宝.
  static SearchEngines Defaults();

  // A stored name beginning with "Vello" stands for the default engine 1.
  // When nothing is stored the defaults are taken and written back.
  static SearchEngines Load(IniFile& recent);
  // Load from the Recent.ini at `recent_path`, under the file's cross-process
  // lock so that writing the defaults loses no other process's change. The
  // defaults when the file cannot be locked or read.
  static SearchEngines LoadShared(const QString& recent_path);
  // Replaces the section; lines that would reach the limit are dropped.
  bool Save(IniFile& recent) const;

  const QList<SearchEngine>& List() const { return engines_; }

  // The option "Index" counts from 1; one outside the list means 1.
  int Position(int index) const;
  // The engine at Position(index); an empty engine for an empty list.
  SearchEngine At(int index) const;

 private:
  static SearchEngine FromLine(const QString& line);

  QList<SearchEngine> engines_;
};
