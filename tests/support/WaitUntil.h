#pragma once

#include <QEventLoop>
#include <QTimer>
#include <functional>

// Runs the event loop until `condition` holds or `timeout_ms` have passed;
// returns the condition. Unlike a wait that sleeps between short bursts of
// event processing, the loop answers the page engine's messages as they
// come, so a page load is not stretched to seconds.
inline bool WaitUntil(const std::function<bool()>& condition, int timeout_ms) {
  if (condition()) return true;
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (condition()) loop.quit();
  });
  poll.start(5);
  QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
  loop.exec();
  return condition();
}
