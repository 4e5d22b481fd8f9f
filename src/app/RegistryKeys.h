#pragma once

#include <QString>

// The program's keys under HKEY_CURRENT_USER.
namespace registry_keys {

inline const QString kVellobr = QStringLiteral("Software\\Vellobr");
// PendingOpen: "hwnd" (the target frame's id) and "url".
inline const QString kPendingOpen = QStringLiteral("Software\\Vellobr\\Temp");
// Running frames: one DWORD per frame id, larger when brought forward later.
inline const QString kFrames = QStringLiteral("Software\\Vellobr\\Frames");

}  // namespace registry_keys
