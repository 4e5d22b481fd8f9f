#pragma once

#include <QString>

#include "history/HistoryEntry.h"

// Told by HistoryStore after every change it saved, one address at a time.
class HistoryListener {
 public:
  virtual ~HistoryListener() = default;
  // The address was visited, or lost its latest visit and now has `latest`
  // as its most recent one left.
  virtual void HistoryChanged(const HistoryEntry& latest) = 0;
  // No visit of the address is left.
  virtual void HistoryGone(const QString& address) = 0;
};
