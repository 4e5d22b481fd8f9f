/*
 * Signals AnyActiveChanged only when the set of running task pointers turns empty or non-empty.
 */
#include "downloads/DownloadActivity.h"

void DownloadActivity::SetActive(const void* task, bool active) {
  const bool before = AnyActive();
  if (active)
    active_.insert(task);
  else
    active_.remove(task);
  if (AnyActive() != before) emit AnyActiveChanged(AnyActive());
}
