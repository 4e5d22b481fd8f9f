#pragma once

#include <QString>

namespace platform {

// The system's name as the usage reports and the default-browser code know
// it ("WindowsXP", "Vista", "Windows7" …); empty on other systems and on
// versions the table does not name.
QString OperatingSystemName();
bool IsVistaOrLater();

}  // namespace platform
