#pragma once

#include <QString>

// An address that does not load a page but runs its script inside whatever
// page is shown ("javascript:"), spelled as the engine would still read it:
// any case, leading blanks and control characters, tabs and line breaks
// anywhere.
bool IsScriptAddress(const QString& address);
