#pragma once

#include <QString>

// Texts that a page decides (titles, addresses, script messages) shown by
// widgets that would otherwise read markup or mnemonics in them.
namespace untrusted_text {

// A tool tip reads markup whenever the text looks like it; this one shows
// `text` as written, whatever it holds.
QString ForToolTip(const QString& text);

// A menu item that shows `text` as written: "&" would underline the next letter.
QString ForMenu(const QString& text);

// A window title that shows `text` as written: "[*]" would be taken for the
// modified mark.
QString ForWindowTitle(const QString& text);

}  // namespace untrusted_text
