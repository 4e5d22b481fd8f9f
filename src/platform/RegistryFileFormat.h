#pragma once

#include <QByteArray>

#include "platform/RegistryTree.h"

namespace platform {

// The registry file: UTF-8 lines that a person can read and edit.
//
//   ; comment
//   [HKEY_CURRENT_USER\Software\Vellobr]
//   "Version"="1.6.0.6"
//   "DefLock"=dword:00000001
//
// Names and texts are quoted; inside the quotes backslash, quotation mark,
// line breaks, tabs and other control characters are escaped (\\ \" \n \r \t
// \xHH). Reading skips every line it cannot understand (and keys that
// RegistryTree refuses, with their values), so a damaged or truncated file
// still yields all of its intact lines; `intact` tells whether anything was
// skipped. A key without values is written only when it has no sub-keys:
// its sub-keys bring it back.
class RegistryFileFormat {
 public:
  static RegistryTree Parse(const QByteArray& bytes, bool* intact = nullptr);
  static QByteArray Format(const RegistryTree& tree);
};

}  // namespace platform
