#pragma once

#include <QStringView>

namespace encoding_names {

inline constexpr int kUnknownCodePage = -1;

// The code page an encoding name stands for: 0 (system ANSI) for an empty
// name, 65005 for any "UTF-32" name, kUnknownCodePage for a name the table
// does not hold. Names compare without regard to ASCII case.
int CodePageOf(QStringView name);

}  // namespace encoding_names
