#pragma once

#include <QString>

// True when a file name's stem (before the first ".") is one of the device
// names other systems reserve (CON, PRN, AUX, NUL, COM1-9, LPT1-9): a file
// so named cannot be created or copied there.
bool IsDeviceFileName(const QString& name);
