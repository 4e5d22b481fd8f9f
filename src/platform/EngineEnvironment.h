#pragma once

namespace platform {

// Sets the environment the page engine reads at start. Must run before the
// application object exists. The engine refuses to start as root with its
// sandbox on, so only a root start turns the sandbox off.
void PrepareEngineEnvironment();

bool RunningAsRoot();

}  // namespace platform
