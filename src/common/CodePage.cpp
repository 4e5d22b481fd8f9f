/*
 * Converts between UTF-16 and numbered code pages with iconv: a number is resolved (0 to the ANSI
 * page), mapped to an iconv name that is probed once and cached, and Convert runs the conversion
 * in a growing buffer, writing a replacement for each unit it cannot convert. UTF-8 bypasses iconv
 * and uses the utf8 helpers.
 */
#include "common/CodePage.h"

#include <QHash>
#include <QMutex>
#include <QtGlobal>

#include <cerrno>
#include <iconv.h>

#include "common/Utf8.h"

namespace codepage {

namespace {

// Converter names for code pages whose name is not simply "CP<n>" or "IBM<n>".
const QHash<int, const char*>& NamedCodePages() {
  // Several numbers share a name, such as 50220, 50221 and 50222, which all open "ISO-2022-JP".
  static const QHash<int, const char*> names = {
      {37, "IBM037"},         {20127, "ASCII"},      {20866, "KOI8-R"},
      {21866, "KOI8-U"},      {28591, "ISO-8859-1"}, {28592, "ISO-8859-2"},
      {28593, "ISO-8859-3"},  {28594, "ISO-8859-4"}, {28595, "ISO-8859-5"},
      {28596, "ISO-8859-6"},  {28597, "ISO-8859-7"}, {28598, "ISO-8859-8"},
      {28599, "ISO-8859-9"},  {28605, "ISO-8859-15"}, {38598, "ISO-8859-8"},
      {874, "TIS-620"},       {950, "BIG5"},         {10000, "MACINTOSH"},
      {10007, "MAC-CYRILLIC"}, {50220, "ISO-2022-JP"}, {50221, "ISO-2022-JP"},
      {50222, "ISO-2022-JP"}, {50225, "ISO-2022-KR"}, {51932, "EUC-JP"},
      {51936, "EUC-CN"},      {51949, "EUC-KR"},     {1361, "JOHAB"},
      {65000, "UTF-7"},       {1200, "UTF-16LE"},    {1201, "UTF-16BE"},
      {65005, "UTF-32LE"},    {20932, "EUC-JP"},
  };
  return names;
}

// QString holds UTF-16 in host byte order, so converting to or from this encoding lets the bytes
// be read as QChar units without swapping.
constexpr const char* kHostUtf16 =
    Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE";

// Finds the converter's name for a code page once and remembers it; an empty
// name means the platform has no converter for it.
QByteArray ConverterName(int code_page) {
  // The cache is shared by every caller, so lookups and inserts happen under the mutex.
  static QMutex mutex;
  static QHash<int, QByteArray> cache;
  QMutexLocker lock(&mutex);
  const auto found = cache.constFind(code_page);
  if (found != cache.constEnd()) return *found;

  QList<QByteArray> candidates;
  if (const char* named = NamedCodePages().value(code_page)) candidates << named;
  // The IBM name is padded to three digits, so 37 gives "IBM037"; 936, absent from the table,
  // tries "CP936", "IBM936" and "WINDOWS-936" in that order.
  candidates << "CP" + QByteArray::number(code_page)
             << "IBM" + QByteArray::number(code_page).rightJustified(3, '0')
             << "WINDOWS-" + QByteArray::number(code_page);
  QByteArray chosen;
  for (const QByteArray& candidate : std::as_const(candidates)) {
    // A candidate counts only if iconv can open it against host UTF-16; the probe is closed at
    // once.
    iconv_t probe = iconv_open(kHostUtf16, candidate.constData());
    if (probe != reinterpret_cast<iconv_t>(-1)) {
      iconv_close(probe);
      chosen = candidate;
      break;
    }
  }
  // An empty result is cached as well, so a code page without a converter is not probed again.
  cache.insert(code_page, chosen);
  return chosen;
}

int Resolve(int code_page) { return code_page == kAnsi ? AnsiCodePage() : code_page; }

// Runs one iconv conversion; on a unit it cannot convert it writes
// `replacement`, skips `skip_unit` input bytes and records the loss.
QByteArray Convert(const char* to, const char* from, QByteArrayView input, QByteArrayView replacement,
                   int skip_unit, bool* lost) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  // Starts at twice the input plus 16 bytes; on E2BIG it doubles and the loop resumes where iconv
  // stopped, since iconv advanced in_ptr and in_left.
  QByteArray out(input.size() * 2 + 16, Qt::Uninitialized);
  char* in_ptr = const_cast<char*>(input.data());
  size_t in_left = static_cast<size_t>(input.size());
  size_t used = 0;
  while (in_left > 0) {
    char* out_ptr = out.data() + used;
    size_t out_left = static_cast<size_t>(out.size()) - used;
    const size_t rc = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    used = static_cast<size_t>(out.size()) - out_left;
    if (rc != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // EILSEQ or EINVAL: an invalid or cut sequence.
    if (lost) *lost = true;
    if (used + static_cast<size_t>(replacement.size()) > static_cast<size_t>(out.size()))
      out.resize(out.size() * 2 + replacement.size());
    memcpy(out.data() + used, replacement.data(), static_cast<size_t>(replacement.size()));
    used += static_cast<size_t>(replacement.size());
    // skip_unit is 1 byte when decoding and 2 bytes, one UTF-16 unit, when encoding; qMin keeps
    // the skip inside the input.
    const size_t skip = qMin(in_left, static_cast<size_t>(skip_unit));
    in_ptr += skip;
    in_left -= skip;
  }
  // Flush a stateful encoder (ISO-2022, UTF-7).
  for (;;) {
    char* out_ptr = out.data() + used;
    size_t out_left = static_cast<size_t>(out.size()) - used;
    // Null input asks iconv to write any closing shift sequence.
    if (iconv(cd, nullptr, nullptr, &out_ptr, &out_left) != static_cast<size_t>(-1)) {
      used = static_cast<size_t>(out.size()) - out_left;
      break;
    }
    if (errno != E2BIG) break;
    out.resize(out.size() * 2);
  }
  iconv_close(cd);
  out.truncate(static_cast<qsizetype>(used));
  return out;
}

}  // namespace

// Always 936 here.
int AnsiCodePage() { return kGbk; }

bool IsSupported(int code_page) {
  const int resolved = Resolve(code_page);
  return resolved == kUtf8 || !ConverterName(resolved).isEmpty();
}

QString ToUnicode(QByteArrayView bytes, int code_page, bool* ok) {
  const int resolved = Resolve(code_page);
  if (ok) *ok = true;
  if (resolved == kUtf8) return utf8::Decode(bytes);
  const QByteArray name = ConverterName(resolved);
  if (name.isEmpty()) {
    if (ok) *ok = false;
    return {};
  }
  if (bytes.isEmpty()) return {};
  // The replacement is the two host-order bytes of u'?', and each undecodable byte is skipped on
  // its own, costing one "?"; no loss flag is passed, so ok stays true.
  const char16_t question = u'?';
  const QByteArray units = Convert(kHostUtf16, name.constData(), bytes,
                                   QByteArrayView(reinterpret_cast<const char*>(&question), 2), 1, nullptr);
  // Halves the byte count to get UTF-16 units.
  return QString(reinterpret_cast<const QChar*>(units.constData()), units.size() / 2);
}

QByteArray FromUnicode(QStringView text, int code_page, bool* replaced) {
  const int resolved = Resolve(code_page);
  if (replaced) *replaced = false;
  if (resolved == kUtf8) return utf8::Encode(text);
  const QByteArray name = ConverterName(resolved);
  if (name.isEmpty()) {
    // With no converter, replaced reports a loss only when there was text to lose.
    if (replaced) *replaced = !text.isEmpty();
    return {};
  }
  if (text.isEmpty()) return {};
  bool lost = false;
  // An unconvertible unit is skipped as one UTF-16 unit; a lone half of a
  // surrogate pair then costs one "?" each, which is what the user would see.
  const QByteArray question = Convert(name.constData(), kHostUtf16, QByteArrayView(reinterpret_cast<const char*>(u"?"), 2), {}, 2, nullptr);
  QByteArray out = Convert(name.constData(), kHostUtf16,
                           QByteArrayView(reinterpret_cast<const char*>(text.data()), text.size() * 2),
                           question.isEmpty() ? QByteArrayView("?", 1) : QByteArrayView(question), 2, &lost);
  if (replaced) *replaced = lost;
  return out;
}

}  // namespace codepage
