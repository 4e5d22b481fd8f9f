#pragma once

#include <QString>

// A page title turned into a file name that every platform accepts (the
// Windows rules are the strictest, and files travel): no separators or
// reserved characters, no control characters, no reserved device names, no
// leading or trailing dots and blanks, a bounded length. `fallback` when
// nothing of the title is left.
QString FileSafeName(const QString& title, const QString& fallback);
