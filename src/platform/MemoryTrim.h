#pragma once

#include <QtGlobal>

namespace platform {

// Bytes of this process's memory that are in RAM; 0 when unknown.
qint64 ResidentBytes();
// Hands freed heap memory back to the system.
void ReturnFreeMemory();

}  // namespace platform
