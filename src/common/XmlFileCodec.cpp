#include "common/XmlFileCodec.h"

#include <cstring>

#include <QList>
#include <QtEndian>

#include "common/CodePage.h"
#include "common/EncodingNames.h"
#include "common/Utf8.h"
#include "common/XmlDoc.h"

namespace xml_file_codec {

namespace {

constexpr qsizetype kSniffLength = 1024;

struct ByteOrderMark {
  QByteArrayView bytes;
  const char* encoding;
  int unit_size;
  bool big_endian;
};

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
  for (qsizetype i = 0; i + 4 <= bytes.size(); i += 4) {
    const char32_t code = qFromLittleEndian<quint32>(bytes.data() + i);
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
  QByteArray out(codes.size() * 4, Qt::Uninitialized);
  for (qsizetype i = 0; i < codes.size(); ++i) qToLittleEndian<quint32>(codes[i], out.data() + i * 4);
  return out;
}

// Code pages the platform converter does not know fall back to the system
// ANSI code page, as an unknown name does, so no text is dropped.
int UsableCodePage(int code_page) {
  if (code_page == encoding_names::kUnknownCodePage || !codepage::IsSupported(code_page)) return codepage::kAnsi;
  return code_page;
}

QString FromBytes(QByteArrayView bytes, int code_page) {
  if (code_page == codepage::kUtf8) return utf8::Decode(bytes);
  if (code_page == codepage::kUtf32) return FromUtf32(bytes);
  return codepage::ToUnicode(bytes, UsableCodePage(code_page));
}

QString FromUtf16(QByteArrayView bytes, bool big_endian, QString* notes) {
  const qsizetype units = bytes.size() / 2;
  QString text(units, Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  memcpy(out, bytes.data(), units * 2);
  if (big_endian) {
    qFromBigEndian<char16_t>(out, units, out);
    notes->append(QStringLiteral("endian swap "));
  } else {
    qFromLittleEndian<char16_t>(out, units, out);
  }
  const qsizetype nulls = text.count(QChar(0));
  if (nulls > 0) {
    text.remove(QChar(0));
    notes->append(QStringLiteral("(%1 nulls removed) ").arg(nulls));
  }
  return text;
}

// Without a mark a UTF-16 or UTF-32 file could not be read back.
QString WithMarkIfWide(QStringView text, int code_page) {
  const bool wide = code_page == codepage::kUtf16Le || code_page == codepage::kUtf16Be || code_page == codepage::kUtf32;
  QString marked = wide ? QStringLiteral("\uFEFF") : QString();
  marked.append(text);
  return marked;
}

}  // namespace

Decoded Decode(QByteArrayView bytes) {
  QString encoding;
  int unit_size = 1;
  bool big_endian = false;
  for (const ByteOrderMark& mark : kMarks) {
    if (bytes.startsWith(mark.bytes)) {
      encoding = QLatin1String(mark.encoding);
      unit_size = mark.unit_size;
      big_endian = mark.big_endian;
      bytes = bytes.sliced(mark.bytes.size());
      break;
    }
  }
  if (encoding.isEmpty()) {
    encoding = XmlDoc::DeclaredEncoding(utf8::Decode(bytes.first(qMin(bytes.size(), kSniffLength))));
    if (encoding.isEmpty() && bytes.startsWith('<')) encoding = QStringLiteral("UTF-8");
  }

  Decoded decoded;
  QString notes;
  if (bytes.isEmpty()) {
    notes = QStringLiteral("0 length ");
  } else if (unit_size == 2) {
    decoded.text = FromUtf16(bytes, big_endian, &notes);
  } else {
    if (encoding.isEmpty()) {
      if (utf8::LooksLikeUtf8(bytes)) encoding = QStringLiteral("UTF-8");
      notes = QStringLiteral("(used UTF-8 detection) ");
    }
    decoded.text = FromBytes(bytes, encoding_names::CodePageOf(encoding));
    notes += QStringLiteral("to %1 wide chars ").arg(decoded.text.size());
  }
  decoded.notes = (encoding.isEmpty() ? QStringLiteral("ANSI") : encoding) + u' ' + notes;
  return decoded;
}

Encoded Encode(QStringView text) {
  QString encoding = XmlDoc::DeclaredEncoding(text);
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
  encoded.notes = (encoding.isEmpty() ? QStringLiteral("ANSI") : encoding) +
                  QStringLiteral(" length %1 from wide length %2 ").arg(encoded.bytes.size()).arg(text.size());
  if (lost) encoded.notes += QStringLiteral("(chars lost in conversion!) ");
  return encoded;
}

}  // namespace xml_file_codec
