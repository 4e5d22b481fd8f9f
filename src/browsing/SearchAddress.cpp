/*
 * Turns a typed keyword into a search result address. Build replaces every "%s" of the engine's
 * template with the form-encoded bytes of the keyword, in UTF-8 or the ANSI code page. It then
 * appends the affiliate parameter picked by the domain the finished address contains. ForEngine
 * takes both the template and the encoding from the engine's position.
 */
#include "browsing/SearchAddress.h"

#include "browsing/SearchEngines.h"
#include "browsing/SearchHosts.h"
#include "common/CodePage.h"
#include "common/Utf8.h"

#include <algorithm>

namespace {

bool IsAsciiAlnum(char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

bool IsWhiteSpace(char byte) {
  // The range '\t' through '\r' covers tab, line feed, vertical tab, form feed and carriage
  // return.
  return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

}  // namespace

QString SearchAddress::KeywordOf(QStringView field_text) {
  return field_text.first(std::min(field_text.size(), kMaxKeywordChars)).toString().toLower();
}

SearchAddress::Encoding SearchAddress::EncodingFor(int position) {
  return position == 1 || position == 3 ? Encoding::kUtf8 : Encoding::kAnsi;
}

QString SearchAddress::FormEncode(QByteArrayView bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  QString encoded;
  encoded.reserve(bytes.size() * 3);
  for (const char byte : bytes) {
    if (IsAsciiAlnum(byte)) {
      encoded += QLatin1Char(byte);
    } else if (IsWhiteSpace(byte)) {
      encoded += u'+';
    } else {
      // The cast to unsigned comes first so that bytes above 0x7F index the table as 0..255; 0xE4,
      // for example, gives "%E4".
      const auto value = static_cast<unsigned char>(byte);
      encoded += u'%';
      encoded += QLatin1Char(kHex[value >> 4]);
      encoded += QLatin1Char(kHex[value & 0xF]);
    }
  }
  return encoded;
}

QString SearchAddress::Build(QStringView url_template, QStringView keyword, Encoding encoding, int channel) {
  QString address = url_template.toString();
  address.replace(QStringLiteral("%s"), FormEncode(KeywordBytes(keyword, encoding)));
  return address + AffiliateParameter(address, channel);
}

QString SearchAddress::ForEngine(const SearchEngines& engines, int index, QStringView keyword, int channel) {
  // An index outside the list falls back to position 1, and that same position then also picks the
  // encoding.
  const int position = engines.Position(index);
  return Build(engines.At(position).url_template, keyword, EncodingFor(position), channel);
}

QString SearchAddress::AffiliateParameter(QStringView address, int channel) {
  using namespace search_hosts;
  // The keyword part cannot match: its "." is encoded.
  if (address.contains(kBaiduDomain, Qt::CaseInsensitive)) {
    // Only this parameter carries the channel; channel 2 gives "&tn=qotx_dg&ch=2".
    return QStringLiteral("&tn=qotx_dg&ch=%1").arg(channel);
  }
  if (address.contains(kGoogleDomain, Qt::CaseInsensitive)) return QStringLiteral("&client=pub-0000000000000000");
  if (address.contains(kMakerDomain, Qt::CaseInsensitive)) return QStringLiteral("&tn=Vellobr");
  if (address.contains(kTaobaoDomain, Qt::CaseInsensitive)) return QStringLiteral("&pid=mm_00000000_0_0");
  return {};
}

QByteArray SearchAddress::KeywordBytes(QStringView keyword, Encoding encoding) {
  return encoding == Encoding::kUtf8 ? utf8::Encode(keyword) : codepage::ToAnsi(keyword);
}
