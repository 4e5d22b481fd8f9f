#pragma once

#include <functional>

class QObject;

namespace platform {

// The system asks the program to end (SIGTERM at logout or shutdown, SIGINT
// from a terminal): `quit` runs on the calling thread's event loop so that
// the program ends as after closing its window, keeping what it records at
// exit. The watch lives as long as `owner`. Elsewhere than POSIX: nothing.
void QuitOnTerminationSignals(QObject* owner, std::function<void()> quit);

}  // namespace platform
