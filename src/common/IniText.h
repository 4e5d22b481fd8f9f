#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// The text of an INI file as its lines (without line ends), decoded the way
// IniFile reads: a byte-order mark decides; without one, valid UTF-8 is
// UTF-8 and anything else the ANSI code page. Copies are cheap until edited.
class IniText {
 public:
  IniText() = default;
  static IniText Decode(QByteArrayView bytes);

  const QStringList& Lines() const { return lines_; }
  // CR LF unless the text used bare line feeds.
  QStringView LineEnd() const { return bare_line_feeds_ ? QStringView(u"\n") : QStringView(u"\r\n"); }
  // UTF-8 without a mark, each line ended by LineEnd.
  QByteArray Encode() const;

  // The line of the first "[name]" header, found through an index built once
  // per version of the text.
  std::optional<qsizetype> FirstHeader(QStringView name) const;

  // Replaces lines [begin, end) by `lines`.
  void Splice(qsizetype begin, qsizetype end, const QStringList& lines);

  friend bool operator==(const IniText& a, const IniText& b) {
    return a.bare_line_feeds_ == b.bare_line_feeds_ && a.lines_ == b.lines_;
  }

 private:
  QStringList lines_;
  bool bare_line_feeds_ = false;
  // Case-folded section name to its first header line; rebuilt after edits.
  mutable std::optional<QHash<QString, qsizetype>> headers_;
};
