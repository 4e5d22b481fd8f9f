/*
 * Maps an encoding name to its code page number, ignoring the case of ASCII letters, through a
 * fixed hash table of packed strings. The name's lowered UTF-16 units are summed to pick a bucket,
 * and the bucket's entries are walked in order until one has the same length and the same lowered
 * text; its five-digit code page is then parsed and returned. Empty names, names starting with
 * "UTF-32" and names of 100 units or more are settled before any lookup.
 */
#include "common/EncodingNames.h"

#include <array>

namespace encoding_names {

namespace {

// The array is sized by this constant and CodePageOf takes the sum modulo it, so the bucket index
// always falls inside the array.
constexpr int kBucketCount = 150;
// An entry's length field has two digits, so no stored name reaches 100 units; longer names are
// rejected before hashing.
constexpr int kMaxNameLength = 100;
constexpr int kUtf32CodePage = 65005;

// Hash table keyed by the sum of the lowered name's UTF-16 units modulo 150.
// Each bucket is a run of entries: two digits of name length, five digits of
// code page, then the name.
constexpr std::array<const char*, kBucketCount> kBuckets = {
    "2701148x-ebcdic-international-euro1028599iso_8859-9",
    "1420284x-ebcdic-spain0828596ecma-114",
    "1420127ansi_x3.4-19681420127ansi_x3.4-19860751949cseuckr",
    "",
    "1410001x-mac-japanese",
    "0500936cn-gb0828597ecma-118",
    "0600932x-sjis",
    "0228591l1",
    "03004374370300936gbk0228592l2",
    "1420280x-ebcdic-italy0228593l3",
    "2701142x-ebcdic-denmarknorway-euro0228594l40628596arabic",
    "0228595l5",
    "",
    "0900932shift-jis0700950cn-big5",
    "",
    "0800936csgb23120228605l9",
    "",
    "",
    "0920127iso646-us",
    "0600850ibm850",
    "0600437ibm4370800949ksc_5601",
    "0600852ibm8520600861ibm861",
    "0620127ibm367",
    "0600737ibm7371420002x-chinese-eten0320866koi",
    "1601146x-ebcdic-uk-euro1410007x-mac-cyrillic1320107x-ia5-swedish0628591ibm819",
    "0600775ibm775",
    "0600857ibm8570600866ibm8661020127iso-ir-6us2750937x-ebcdic-traditionalchinese",
    "1710002x-mac-chinesetrad",
    "",
    "0600869ibm869",
    "",
    "0500437cspc8",
    "1000932csshiftjis1250221_iso-2022-jp0551932x-euc",
    "2000875x-ebcdic-greekmodern0601200utf-163350939x-ebcdic-japaneseandjapaneselatin",
    "1320838x-ebcdic-thai",
    "1028591iso-ir-100",
    "0800708asmo-7081028592iso-ir-1011028594iso-ir-110",
    "0628598hebrew",
    "1057003x-iscii-be",
    "1901145x-ebcdic-spain-euro1620127iso_646.irv:1991",
    "0600949korean1057002x-iscii-de",
    "1710008x-mac-chinesesimp1628596csisolatinarabic",
    "",
    "0520866koi8r1028595iso-ir-1441028597iso-ir-1261057008x-iscii-ka",
    "2420880x-ebcdic-cyrillicrussian1028593iso-ir-1091028596iso-ir-127",
    "1000936gb_2312-801128605iso_8859-151057009x-iscii-ma",
    "1028598iso-ir-138",
    "1901144x-ebcdic-italy-euro0928591iso8859-11028599iso-ir-148",
    "1000949iso-ir-1490820127us-ascii0928592iso8859-21057011x-iscii-pa",
    "1220106x-ia5-german",
    "",
    "2320833x-ebcdic-koreanextended1057006x-iscii-as",
    "1057004x-iscii-ta",
    "1000932x-ms-cp932",
    "",
    "0800936gb2312800721866koi8-ru",
    "1300949csksc560119871057005x-iscii-te",
    "",
    "",
    "0400950big52650935x-ebcdic-simplifiedchinese1057010x-iscii-gu",
    "0500775cp5003321025x-ebcdic-cyrillicserbianbulgarian0628598visual",
    "1150221csiso2022jp1765000unicode-1-1-utf-7",
    "1765001unicode-1-1-utf-81765001unicode-2-0-utf-8",
    "0900932shift_jis4551932extended_unix_code_packed_format_for_japanese",
    "1150225csiso2022kr1057007x-iscii-or",
    "",
    "0501361johab0910000macintosh1951932cseucpkdfmtjapanese",
    "1620273x-ebcdic-germany0829001x-europa",
    "1628598csisolatinhebrew",
    "0500437cp4371320000x-chinese-cns",
    "0500852cp8520500870cp870",
    "0520127ascii0520127cp367",
    "1500420x-ebcdic-arabic",
    "0528591cp819",
    "0700720dos-720",
    "0500866cp8660700949ksc56011210004x-mac-arabic",
    "0528597greek1965000x-unicode-2-0-utf-7",
    "1400949ks_c_5601-19871965001x-unicode-2-0-utf-8",
    "",
    "1400949ks_c_5601-19892520290x-ebcdic-japanesekatakana0420866koi8",
    "",
    "0700862dos-8621128592csisolatin2",
    "1100437codepage4370201252us",
    "0700874tis-6201128594csisolatin4",
    "0700874dos-8741128595csisolatin5",
    "1200037ebcdic-cp-us1501143x-ebcdic-france1520108x-ia5-norwegian",
    "1820873x-ebcdic-icelandic",
    "1100874windows-8741150220iso-2022-jp",
    "0620866koi8-r",
    "0800950x-x-big51510079x-mac-icelandic",
    "2220278x-ebcdic-finlandsweden1620905x-ebcdic-turkish1150225iso-2022-kr2850933x-ebcdic-japaneseanduscanada",
    "0621866koi8-u",
    "1028591iso-8859-1",
    "1310081x-mac-turkish1028592iso-8859-2",
    "0800932ms_kanji0801252iso-ir-61028593iso-8859-30828597elot_928",
    "0528593csiso1028594iso-8859-41565000csunicode11utf7",
    "1028595iso-8859-5",
    "1028596iso-8859-6",
    "1028597iso-8859-73250933x-ebcdic-koreanandkoreanextended",
    "1520424x-ebcdic-hebrew1028598iso-8859-81238598iso-8859-8-i1650222_iso-2022-jp$sio",
    "0900936gb2312-801101201unicodefffe1028599iso-8859-9",
    "0600936gb2312",
    "1210005x-mac-hebrew",
    "",
    "",
    "2101143x-ebcdic-germany-euro1210003x-mac-korean",
    "",
    "0720866cskoi8r1528597csisolatingreek",
    "",
    "1500936csiso58gb2312800828595cyrillic",
    "",
    "",
    "0601026cp1026",
    "",
    "",
    "0900949ks_c_56010810029x-mac-ce",
    "",
    "0601256cp12561528591iso_8859-1:19871052936hz-gb-2312",
    "1528592iso_8859-2:1987",
    "1000936csgb2312802450930x-ebcdic-japaneseandkana",
    "0520105x-ia51528593iso_8859-3:1988",
    "1528594iso_8859-4:19880651936euc-cn",
    "2220277x-ebcdic-denmarknorway1528595iso_8859-5:19881528596iso_8859-6:1987",
    "0600950csbig52001147x-ebcdic-france-euro1528597iso_8859-7:1987",
    "2301149x-ebcdic-icelandic-euro1201250windows-1250",
    "1201251windows-12511528598iso_8859-8:1988",
    "0801250x-cp12501201252windows-1252",
    "1400949ks_c_5601_19870801251x-cp12511201253windows-12531528599iso_8859-9:1989",
    "2701143x-ebcdic-finlandsweden-euro1201254windows-1254",
    "1201255windows-1255",
    "1201256windows-12560651932euc-jp",
    "1201257windows-12570738598logical",
    "1201258windows-12580628597greek8",
    "0600949euc-kr",
    "",
    "0700936chinese0720127csascii0628591latin10565000utf-7",
    "1120285x-ebcdic-uk0628592latin20851936x-euc-cn0565001utf-8",
    "0628593latin3",
    "1901140x-ebcdic-cp-us-euro1420423x-ebcdic-greek0628594latin4",
    "0628599latin5",
    "1828595csisolatincyrillic",
    "1100874iso-8859-111110006x-mac-greek",
    "0601252x-ansi1028591iso_8859-1",
    "0701200unicode1028592iso_8859-20628605latin9",
    "1028593iso_8859-3",
    "1028594iso_8859-41128605iso-8859-150851932x-euc-jp",
    "1028595iso_8859-5",
    "1028596iso_8859-6",
    "1028597iso_8859-7",
    "1200932cswindows31j0900936iso-ir-581201255iso_8859-8-i1028598iso_8859-8",
};

// Reads `count` characters as decimal digits without checking them; CodePageOf reads two for a
// length and five for a code page, so "00936" gives 936.
int Digits(const char* text, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// Lowers only A to Z; every other character, non-ASCII letters included, passes unchanged, so
// matching ignores case for ASCII only.
char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

// Lowers only the name's side, so a match relies on the entry being lowercase; the caller compares
// lengths first, so `name` has at least entry_length units.
bool SameLowered(QStringView name, const char* entry, int entry_length) {
  for (int i = 0; i < entry_length; ++i) {
    if (LowerAscii(name[i].unicode()) != static_cast<unsigned char>(entry[i])) return false;
  }
  return true;
}

}  // namespace

int CodePageOf(QStringView name) {
  // An empty name gives 0 rather than kUnknownCodePage.
  if (name.isEmpty()) return 0;
  // The prefix test is case-sensitive and comes before the table, so "UTF-32", "UTF-32BE" and
  // "UTF-32LE" all give 65005, while "utf-32" goes on to the lookup.
  if (name.startsWith(u"UTF-32")) return kUtf32CodePage;
  if (name.size() >= kMaxNameLength) return kUnknownCodePage;
  unsigned sum = 0;
  // Lowering before summing sends names that differ only in ASCII case to one bucket: "GBK" and
  // "gbk" both sum to 103 + 98 + 107 = 308, bucket 308 % 150 = 8. With fewer than 100 units of at
  // most 65535 each, the unsigned sum cannot overflow.
  for (QChar c : name) sum += LowerAscii(c.unicode());
  // The walk stops at the bucket string's terminating null, so an empty bucket yields
  // kUnknownCodePage at once.
  for (const char* entry = kBuckets[sum % kBucketCount]; *entry;) {
    const int length = Digits(entry, 2);
    // The name starts after the two length digits and the five code page digits.
    const char* entry_name = entry + 7;
    // Comparing lengths first skips most entries cheaply and keeps SameLowered inside the name's
    // bounds.
    if (length == name.size() && SameLowered(name, entry_name, length)) return Digits(entry + 2, 5);
    // The next entry begins right after this name: a length field of 05 moves the pointer 7 + 5 =
    // 12 characters on.
    entry = entry_name + length;
  }
  return kUnknownCodePage;
}

}  // namespace encoding_names
