#include "common/IniText.h"

#include <QStringDecoder>
#include <algorithm>

#include "common/CodePage.h"
#include "common/IniLine.h"

namespace {

// Invalid sequences become U+FFFD, which survives being written back as UTF-8.
QString DecodeWith(QStringDecoder::Encoding encoding, QByteArrayView bytes, bool* valid = nullptr) {
  QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
  QString text = decoder(bytes);
  if (valid) *valid = !decoder.hasError();
  return text;
}

// UTF-16 decoding lets unpaired surrogates through; UTF-8 could not store them.
QString WithoutLoneSurrogates(QString text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!text[i].isSurrogate()) continue;
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
    } else {
      text[i] = QChar::ReplacementCharacter;
    }
  }
  return text;
}

QString DecodeBytes(QByteArrayView bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return DecodeWith(QStringDecoder::Utf8, bytes.sliced(3));
  if (bytes.startsWith("\xFF\xFE"))
    return WithoutLoneSurrogates(DecodeWith(QStringDecoder::Utf16LE, bytes.sliced(2)));
  if (bytes.startsWith("\xFE\xFF"))
    return WithoutLoneSurrogates(DecodeWith(QStringDecoder::Utf16BE, bytes.sliced(2)));
  bool valid = false;
  QString text = DecodeWith(QStringDecoder::Utf8, bytes, &valid);
  return valid ? text : codepage::FromAnsi(bytes);
}

}  // namespace

IniText IniText::Decode(QByteArrayView bytes) {
  const QString text = DecodeBytes(bytes);
  // A byte-order mark left after decoding (a doubled one) would turn into a
  // mark when written back and vanish on the next read; drop it now.
  qsizetype begin = 0;
  while (begin < text.size() && text[begin] == QChar::ByteOrderMark) ++begin;
  IniText ini;
  const qsizetype first_break = text.indexOf(u'\n', begin);
  ini.bare_line_feeds_ = first_break == begin || (first_break > begin && text[first_break - 1] != u'\r');
  // A text ending in a line break has no empty last line.
  while (begin < text.size()) {
    qsizetype end = text.indexOf(u'\n', begin);
    if (end < 0) end = text.size();
    qsizetype line_end = end;
    if (line_end > begin && text[line_end - 1] == u'\r') --line_end;
    ini.lines_.append(text.sliced(begin, line_end - begin));
    begin = end + 1;
  }
  // Built now, so that a decoded text can be read from several threads.
  ini.FirstHeader(u"");
  return ini;
}

QByteArray IniText::Encode() const {
  QString text;
  qsizetype size = 0;
  for (const QString& line : lines_) size += line.size() + 2;
  text.reserve(size);
  for (const QString& line : lines_) {
    text += line;
    text += LineEnd();
  }
  return text.toUtf8();
}

std::optional<qsizetype> IniText::FirstHeader(QStringView name) const {
  if (!headers_) {
    headers_.emplace();
    for (qsizetype i = 0; i < lines_.size(); ++i) {
      const IniLine line = IniLine::Parse(lines_[i]);
      if (line.kind != IniLine::Kind::kSection) continue;
      const QString folded = line.name.toString().toCaseFolded();
      if (!headers_->contains(folded)) headers_->insert(folded, i);
    }
  }
  const auto found = headers_->constFind(name.toString().toCaseFolded());
  if (found == headers_->constEnd()) return std::nullopt;
  return *found;
}

void IniText::Splice(qsizetype begin, qsizetype end, const QStringList& lines) {
  headers_.reset();
  const qsizetype kept = std::min(end - begin, lines.size());
  for (qsizetype i = 0; i < kept; ++i) lines_[begin + i] = lines[i];
  if (end - begin > kept) lines_.remove(begin + kept, end - begin - kept);
  if (lines.size() > kept) {
    lines_.insert(begin + kept, lines.size() - kept, QString());
    for (qsizetype i = kept; i < lines.size(); ++i) lines_[begin + i] = lines[i];
  }
}
