/*
 * Maps a named character reference to its code point. Lookup checks the five XML names with their
 * exact spelling, then hashes the ASCII-lowered name into one of 130 buckets and walks that
 * bucket's packed entries. Within the bucket, a spelling that matches exactly wins over one that
 * differs only in ASCII case.
 */
#include "common/XmlEntities.h"

#include <array>
#include <cstring>

namespace xml_entities {

namespace {

// The hash divisor. It must equal the number of strings in kBuckets, or the bucket chosen for a
// name would differ from the one the table was built for.
constexpr int kBucketCount = 130;
// The longest name the table can hold, because each entry stores its length as a single decimal
// digit. Lookup rejects longer names before hashing them.
constexpr int kMaxNameLength = 9;

// Hash table keyed by the sum of the lowered name's units modulo 130. Each
// bucket is a run of entries: one digit of name length, four digits of code
// point, then the name.
constexpr std::array<const char16_t*, kBucketCount> kBuckets = {
    u"60216Oslash60217Ugrave60248oslash60249ugrave",
    u"60221Yacute60253yacute50937Omega50969omega58968lceil",
    u"50206Icirc50238icirc50916Delta50948delta68472weierp",
    u"40185sup1",
    u"40178sup268970lfloor",
    u"60164curren40179sup350922Kappa50954kappa58212mdash",
    u"59830diams58211ndash",
    u"68855otimes58969rceil",
    u"50212Ocirc50244ocirc58482trade50338OElig50339oelig",
    u"50197Aring50229aring50931Sigma50963sigma",
    u"50180acute68971rfloor50732tilde",
    u"68249lsaquo",
    u"58734infin68201thinsp",
    u"50161iexcl",
    u"50219Ucirc50251ucirc50920Theta50952theta",
    u"58254oline",
    u"58260frasl68727lowast",
    u"60191iquest59827clubs68250rsaquo",
    u"50181micro58629crarr",
    u"58222bdquo",
    u"",
    u"60177plusmn58242prime58243Prime",
    u"40914Beta40946beta",
    u"",
    u"",
    u"",
    u"50171laquo50215times",
    u"40710circ",
    u"49001lang",
    u"40175macr58220ldquo",
    u"50163pound40182para48476real",
    u"",
    u"50187raquo58713notin",
    u"50223szlig50978upsih48773cong",
    u"58776asymp58801equiv49002rang58218sbquo",
    u"50222THORN50254thorn40402fnof48595darr48659dArr58221rdquo",
    u"40162cent58722minus",
    u"40170ordf58707exist",
    u"",
    u"40921Iota40953iota48596harr48660hArr58709empty",
    u"",
    u"40167sect40196Auml40228auml48226bull48838sube",
    u"",
    u"48592larr48656lArr58853oplus",
    u"30176deg40186ordm58216lsquo",
    u"40160nbsp40203Euml40235euml48712isin40039apos",
    u"40918Zeta40950zeta",
    u"48719prod38743and48195emsp",
    u"30935Chi30967chi38745cap48194ensp",
    u"40207Iuml40239iuml48594rarr48658rArr48706part48869perp",
    u"38736ang48836nsub58217rsquo",
    u"",
    u"48593uarr48657uArr48901sdot",
    u"40169copy48364euro",
    u"30919Eta30951eta",
    u"40214Ouml40246ouml48839supe",
    u"",
    u"",
    u"30174reg30038amp",
    u"48733prop",
    u"",
    u"30208ETH40220Uuml30240eth40252uuml30934Phi30966phi",
    u"",
    u"",
    u"",
    u"40255yuml40376Yuml",
    u"",
    u"40034quot48204zwnj",
    u"38746cup68756there4",
    u"30929Rho30961rho38764sim",
    u"30932Tau30964tau38834sub",
    u"38747int38206lrm38207rlm",
    u"30165yen30936Psi30968psi",
    u"",
    u"30168uml28805ge",
    u"30982piv",
    u"",
    u"30172not",
    u"",
    u"28804le",
    u"30173shy",
    u"38721sum28800ne39674loz",
    u"",
    u"",
    u"38835sup",
    u"28715ni",
    u"",
    u"20928Pi20960pi38205zwj",
    u"",
    u"60923Lambda60955lambda20062gt",
    u"",
    u"",
    u"60199Ccedil60231ccedil",
    u"",
    u"20060lt",
    u"20926Xi20958xi28744or",
    u"20924Mu20956mu",
    u"20925Nu20957nu",
    u"68224dagger68225Dagger",
    u"80977thetasym",
    u"",
    u"",
    u"",
    u"78501alefsym",
    u"",
    u"",
    u"",
    u"60193Aacute60195Atilde60225aacute60227atilde",
    u"",
    u"60247divide70927Omicron70959omicron",
    u"60192Agrave60224agrave",
    u"60201Eacute60233eacute60962sigmaf",
    u"70917Epsilon70949epsilon",
    u"",
    u"60200Egrave60232egrave",
    u"60205Iacute60237iacute",
    u"",
    u"",
    u"60204Igrave60236igrave68230hellip",
    u"60166brvbar",
    u"60209Ntilde60241ntilde68704forall58711nabla69824spades",
    u"60183middot60189frac1260211Oacute60213Otilde60243oacute60245otilde",
    u"",
    u"50184cedil60188frac14",
    u"50194Acirc50198AElig60210Ograve50226acirc50230aelig60242ograve",
    u"60190frac3450915Gamma50947gamma58465image58730radic",
    u"60352Scaron60353scaron",
    u"60218Uacute60250uacute69829hearts",
    u"50202Ecirc50234ecirc50913Alpha70933Upsilon50945alpha70965upsilon",
    u"68240permil",
};

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

enum class Match { kNone, kExact, kIgnoringCase };

// Called only when the entry's name has the same length as `name`, so reading entry_name[i] stays
// inside that entry. It returns kNone at the first pair of units that differ beyond ASCII case,
// kIgnoringCase if any pair differs only in case, and kExact otherwise.
Match Compare(QStringView name, const char16_t* entry_name) {
  Match match = Match::kExact;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t a = name[i].unicode();
    const char16_t b = entry_name[i];
    if (a == b) continue;
    if (LowerAscii(a) != LowerAscii(b)) return Match::kNone;
    match = Match::kIgnoringCase;
  }
  return match;
}

// The references XML itself defines come first; they are most of what
// stored text holds.
char32_t XmlReference(QStringView name) {
  // Matches by exact length and exact units, so "AMP" or "Lt" gets 0 here and goes on to the table
  // lookup.
  const auto is = [name](const char16_t* word, qsizetype size) {
    return name.size() == size && memcmp(name.data(), word, size * sizeof(char16_t)) == 0;
  };
  if (is(u"amp", 3)) return u'&';
  if (is(u"quot", 4)) return u'"';
  if (is(u"lt", 2)) return u'<';
  if (is(u"gt", 2)) return u'>';
  if (is(u"apos", 4)) return u'\'';
  return 0;
}

}  // namespace

char32_t Lookup(QStringView name) {
  // Empty names and names longer than nine units return 0 at once; no table entry could match
  // them.
  if (name.isEmpty() || name.size() > kMaxNameLength) return 0;
  if (const char32_t code = XmlReference(name)) return code;
  unsigned sum = 0;
  // The sum is taken over lowered units, so every case variant of a name lands in the same bucket.
  // For example, "Ab" and "ab" both give 97 + 98 = 195, and 195 % 130 puts them in bucket 65.
  for (QChar c : name) sum += LowerAscii(c.unicode());
  // An exact spelling wins over a case variant, so "Eacute" and "eacute" keep
  // their own letters; otherwise the first variant in the bucket answers.
  char32_t variant = 0;
  // An empty bucket string ends the loop at once, and Lookup then returns 0.
  for (const char16_t* entry = kBuckets[sum % kBucketCount]; *entry;) {
    // The entry's name length, read from its first digit.
    const int length = entry[0] - u'0';
    const char16_t* entry_name = entry + 5;
    if (length == name.size()) {
      const Match match = Compare(name, entry_name);
      // The four digits after the length, read as a decimal number. Digits 1, 2, 3, 4 give 1234.
      const char32_t code = (entry[1] - u'0') * 1000 + (entry[2] - u'0') * 100 + (entry[3] - u'0') * 10 +
                            (entry[4] - u'0');
      if (match == Match::kExact) return code;
      // Only the first case variant in the bucket is kept. A later exact match still overrides it
      // through the return on the line above.
      if (match == Match::kIgnoringCase && variant == 0) variant = code;
    }
    // Steps past this entry's name to the next length digit. The terminating null of the bucket
    // string stops the walk.
    entry = entry_name + length;
  }
  return variant;
}

}  // namespace xml_entities
