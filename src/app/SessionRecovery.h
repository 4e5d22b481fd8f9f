#pragma once

#include "app/StartupServices.h"

// Recovery at start: the pages of processes that ended without closing
// them, and the pages left open at the last normal exit.
class SessionRecovery : public RecoveryService {
 public:
  int ScanUnclosedPages() override;
  QList<RecentPage> UnclosedPages() const override { return unclosed_; }
  QStringList PagesLeftOpenAtExit() override;

 private:
  QList<RecentPage> unclosed_;
};
