#pragma once

#include <QString>
#include <QStringView>

// Letter-pair scrambling of stored secrets (account, install name, form
// values): the text's ANSI code page bytes, each combined by exclusive-or with
// the cycling key "Q4rT!x9w" and written as two capital letters "A".."P"
// (high nibble, then low nibble).
namespace scramble {

// The scrambled form lives in 10240 bytes with its terminating zero, so at
// most this many text bytes are stored.
inline constexpr qsizetype kMaxTextBytes = 5119;

// Text beyond kMaxTextBytes is dropped at a whole character. Characters the
// ANSI code page cannot hold are stored as "?".
QString Scramble(QStringView text);

// Reads letter pairs; a letter outside "A".."Q" counts as 0 and a lone last
// letter is ignored. The text ends at the first zero byte, as the stored
// C string did.
QString Unscramble(QStringView letters);

}  // namespace scramble
