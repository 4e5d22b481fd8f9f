#include "platform/Registry.h"

#include "platform/FileRegistry.h"

namespace platform {

// Elsewhere than Windows the registry is a file of the user's; a Windows build
// returns its own implementation over the system registry here.
Registry& Registry::Current() {
  static FileRegistry registry(FileRegistry::DefaultPath());
  return registry;
}

}  // namespace platform
