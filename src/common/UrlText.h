#pragma once

#include <QString>
#include <QStringView>

// Small tests and cuts on addresses shared by the address bar, site icons and
// start-page thumbnails.
namespace urltext {

// For an address beginning with "http" (any case): the text after the first
// "//" up to the next "/" or the end. Otherwise, or without "//", empty.
QString HostOf(QStringView address);

// True when a character's code is 128 or above; such typed text is searched
// for rather than opened as an address.
bool HasNonAscii(QStringView text);

}  // namespace urltext
