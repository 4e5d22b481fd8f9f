/*
 * Converts between the bytes of an XML file and UTF-16 text. Sniff picks the encoding from a byte
 * order mark, then from the XML declaration in the first 1024 bytes, then from a leading '<'
 * (taken as UTF-8). Convert decodes the body after the mark. When no encoding was found it tries
 * UTF-8 detection and otherwise falls back to the ANSI code page. Read streams UTF-8 bodies block
 * by block and reads other encodings whole. Encode chooses the encoding from the text's own
 * declaration, writes a mark for wide encodings, and reports its work in notes.
 */
#include "common/XmlFileCodec.h"

#include <cstring>

#include <QFile>
#include <QList>
#include <QtEndian>

#include "common/CodePage.h"
#include "common/EncodingNames.h"
#include "common/Utf8.h"
#include "common/XmlText.h"

namespace xml_file_codec {

namespace {

// Only this many leading bytes are searched for a mark or a declaration. Read takes them from the
// file first.
constexpr qsizetype kSniffLength = 1024;
// Read feeds UTF-8 bodies to the decoder in 1 MiB blocks.
constexpr qsizetype kBlockSize = 1 << 20;

struct ByteOrderMark {
  QByteArrayView bytes;
  const char* encoding;
  int unit_size;
  bool big_endian;
};

// Each mark is checked against the start of the head, and the first one that matches sets the
// encoding, the mark length to skip and the unit size.
constexpr ByteOrderMark kMarks[] = {
    {QByteArrayView("\xEF\xBB\xBF", 3), "UTF-8", 1, false},
    {QByteArrayView("\xFF\xFE", 2), "UTF-16LE", 2, false},
    {QByteArrayView("\xFE\xFF", 2), "UTF-16BE", 2, true},
};

// UTF-32 is converted here rather than by the platform: little-endian units,
// characters above U+FFFF as surrogate pairs, anything invalid as "?".
QString FromUtf32(QByteArrayView bytes) {
  QString out;
  out.reserve(bytes.size() / 4);
  // A trailing group of fewer than four bytes is ignored. For example, 10 bytes yield two
  // characters.
  for (qsizetype i = 0; i + 4 <= bytes.size(); i += 4) {
    const char32_t code = qFromLittleEndian<quint32>(bytes.data() + i);
    // Values above U+10FFFF and lone surrogate values are not characters, so each is written as
    // '?'.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      out.append(u'?');
    } else {
      out.append(QChar::fromUcs4(code));
    }
  }
  return out;
}

QByteArray ToUtf32(QStringView text) {
  const QList<uint> codes = text.toUcs4();
  // Four bytes are written per code point, because toUcs4 joins each surrogate pair into a single
  // code.
  QByteArray out(codes.size() * 4, Qt::Uninitialized);
  for (qsizetype i = 0; i < codes.size(); ++i) qToLittleEndian<quint32>(codes[i], out.data() + i * 4);
  return out;
}

// Code pages the platform converter does not know fall back to the system
// ANSI code page, as an unknown name does, so no text is dropped.
int UsableCodePage(int code_page) {
  // This covers both unknown names and code pages the converter cannot handle.
  if (code_page == encoding_names::kUnknownCodePage || !codepage::IsSupported(code_page)) return codepage::kAnsi;
  return code_page;
}

QString FromBytes(QByteArrayView bytes, int code_page) {
  if (code_page == codepage::kUtf8) return utf8::Decode(bytes);
  if (code_page == codepage::kUtf32) return FromUtf32(bytes);
  return codepage::ToUnicode(bytes, UsableCodePage(code_page));
}

QString FromUtf16(QByteArrayView bytes, bool big_endian, QString* notes) {
  // An odd trailing byte is dropped. For example, 7 bytes give 3 units.
  const qsizetype units = bytes.size() / 2;
  QString text(units, Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  memcpy(out, bytes.data(), units * 2);
  if (big_endian) {
    // Swaps in place; the source and destination are the same buffer.
    qFromBigEndian<char16_t>(out, units, out);
    notes->append(QStringLiteral("endian swap "));
  } else {
    qFromLittleEndian<char16_t>(out, units, out);
  }
  // Null units are removed and counted in the notes. Two nulls, for example, add "(2 nulls
  // removed) ".
  const qsizetype nulls = text.count(QChar(0));
  if (nulls > 0) {
    text.remove(QChar(0));
    notes->append(QStringLiteral("(%1 nulls removed) ").arg(nulls));
  }
  return text;
}

// Without a mark a UTF-16 or UTF-32 file could not be read back.
QString WithMarkIfWide(QStringView text, int code_page) {
  // UTF-8 output never reaches this function; Encode writes it without a mark.
  const bool wide = code_page == codepage::kUtf16Le || code_page == codepage::kUtf16Be || code_page == codepage::kUtf32;
  QString marked = wide ? QStringLiteral("\uFEFF") : QString();
  marked.append(text);
  return marked;
}

// What the first bytes of a file tell about its encoding.
struct Sniffed {
  QString encoding;
  qsizetype mark_size = 0;
  int unit_size = 1;
  bool big_endian = false;
};

Sniffed Sniff(QByteArrayView head) {
  head = head.first(qMin(head.size(), kSniffLength));
  for (const ByteOrderMark& mark : kMarks) {
    if (head.startsWith(mark.bytes))
      return {QLatin1String(mark.encoding), mark.bytes.size(), mark.unit_size, mark.big_endian};
  }
  Sniffed sniffed;
  // mark_size stays 0 and unit_size stays 1, so the whole input counts as body.
  sniffed.encoding = xml_text::DeclaredEncoding(utf8::Decode(head));
  // Without a declaration or a leading '<', the encoding stays empty, and Convert then runs UTF-8
  // detection.
  if (sniffed.encoding.isEmpty() && head.startsWith('<')) sniffed.encoding = QStringLiteral("UTF-8");
  return sniffed;
}

Decoded WithNotes(const QString& encoding, QString text, const QString& notes) {
  return {std::move(text), (encoding.isEmpty() ? QStringLiteral("ANSI") : encoding) + u' ' + notes};
}

QString WideCharsNote(const QString& text) { return QStringLiteral("to %1 wide chars ").arg(text.size()); }

// The bytes after the mark, converted as the sniffed encoding says.
Decoded Convert(Sniffed sniffed, QByteArrayView body) {
  QString notes;
  QString text;
  // An empty body gives empty text and only the "0 length " note, whatever the encoding.
  if (body.isEmpty()) {
    notes = QStringLiteral("0 length ");
  } else if (sniffed.unit_size == 2) {
    text = FromUtf16(body, sniffed.big_endian, &notes);
  } else {
    if (sniffed.encoding.isEmpty()) {
      // If the bytes do not look like UTF-8, the encoding name stays empty and is reported as
      // "ANSI". The detection note is added in both cases.
      if (utf8::LooksLikeUtf8(body)) sniffed.encoding = QStringLiteral("UTF-8");
      notes = QStringLiteral("(used UTF-8 detection) ");
    }
    text = FromBytes(body, encoding_names::CodePageOf(sniffed.encoding));
    notes += WideCharsNote(text);
  }
  return WithNotes(sniffed.encoding, std::move(text), notes);
}

}  // namespace

Decoded Decode(QByteArrayView bytes) {
  const Sniffed sniffed = Sniff(bytes);
  return Convert(sniffed, bytes.sliced(sniffed.mark_size));
}

bool Read(QFile* file, Decoded* decoded) {
  // On a read error Read returns false and leaves *decoded untouched. The same holds for the later
  // failures.
  const QByteArray head = file->read(kSniffLength);
  if (file->error() != QFileDevice::NoError) return false;
  const Sniffed sniffed = Sniff(head);
  const QByteArrayView head_body = QByteArrayView(head).sliced(sniffed.mark_size);
  // Only single-byte UTF-8 input is streamed. Every other encoding reads the rest of the file at
  // once and joins it to the head before converting.
  if (sniffed.unit_size != 1 || encoding_names::CodePageOf(sniffed.encoding) != codepage::kUtf8) {
    const QByteArray rest = file->readAll();
    if (file->error() != QFileDevice::NoError) return false;
    *decoded = Convert(sniffed, rest.isEmpty() ? head_body : QByteArray(head_body.toByteArray() + rest));
    return true;
  }
  // The decoder is sized for the remaining bytes. qMax keeps that size from going negative.
  utf8::StreamDecoder decoder(head_body.size() + qMax<qint64>(file->size() - file->pos(), 0));
  decoder.Feed(head_body);
  qint64 body_size = head_body.size();
  QByteArray block(kBlockSize, Qt::Uninitialized);
  for (;;) {
    const qint64 count = file->read(block.data(), block.size());
    if (count < 0) return false;
    if (count == 0) break;
    decoder.Feed(QByteArrayView(block.constData(), count));
    body_size += count;
  }
  const QString text = decoder.Finish();
  *decoded = WithNotes(sniffed.encoding, text, body_size == 0 ? QStringLiteral("0 length ") : WideCharsNote(text));
  return true;
}

Encoded Encode(QStringView text) {
  QString encoding = xml_text::DeclaredEncoding(text);
  // Uses the same '<' rule as Sniff, so a saved file is read back with the encoding it was written
  // in.
  if (encoding.isEmpty() && text.startsWith(u'<')) encoding = QStringLiteral("UTF-8");
  const int code_page = encoding_names::CodePageOf(encoding);

  Encoded encoded;
  bool lost = false;
  if (code_page == codepage::kUtf8) {
    encoded.bytes = utf8::Encode(text);
  } else if (code_page == codepage::kUtf32) {
    encoded.bytes = ToUtf32(WithMarkIfWide(text, code_page));
  } else {
    encoded.bytes = codepage::FromUnicode(WithMarkIfWide(text, code_page), UsableCodePage(code_page), &lost);
  }
  // Reports the byte and unit counts. For example, ten UTF-16 units, two of them taking two bytes
  // each in UTF-8, give "UTF-8 length 12 from wide length 10 ".
  encoded.notes = (encoding.isEmpty() ? QStringLiteral("ANSI") : encoding) +
                  QStringLiteral(" length %1 from wide length %2 ").arg(encoded.bytes.size()).arg(text.size());
  if (lost) encoded.notes += QStringLiteral("(chars lost in conversion!) ");
  return encoded;
}

}  // namespace xml_file_codec
