#pragma once

namespace platform {

// Sets the environment the page engine reads at start. Must run before the
// application object exists. The engine refuses to start as root with its
// sandbox on, so only a root start turns the sandbox off. With VELLO_HOME
// set, the data and cache folders the engine and its libraries fall back on
// lie under that state folder ("engine/data", "engine/system-cache").
void PrepareEngineEnvironment();

bool RunningAsRoot();

}  // namespace platform
