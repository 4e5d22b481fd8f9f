#pragma once

#include <QByteArray>
#include <QStringView>

// The ANSI code page bytes of the longest beginning of `text` that fits in
// `max_bytes`, so a cut never leaves half a double-byte character or half a
// surrogate pair. Characters the code page cannot hold become "?".
QByteArray AnsiPrefix(QStringView text, qsizetype max_bytes);
