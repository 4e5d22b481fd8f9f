#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "history/RecentPage.h"

// Seams between start-up and the services it only calls. The do-nothing
// versions below stand in until each service exists.

class DefaultBrowserService {
 public:
  virtual ~DefaultBrowserService() = default;
  virtual bool IsRegisteredBrowser() { return true; }
  // `mode` 0: full registration; 1: registration kept for older systems.
  virtual void Register(int mode) { (void)mode; }
  virtual void SetOwnAssociations() {}
  virtual void RestoreSystemAssociations() {}
  // The modal hint that offers to make Vello the default browser.
  virtual void ShowHint() {}
};

class UsageReportService {
 public:
  virtual ~UsageReportService() = default;
  virtual void SendBindReport(const QString& bind_id) { (void)bind_id; }
  virtual void SendUpdateReport() {}
  // Install bookkeeping and the start report, on a worker thread.
  virtual void StartInstallBookkeeping() {}
  // Copies the partner code and channel out of the install name.
  virtual void CopyInstallChannel() {}
  // The start-page address; the update service may replace it.
  virtual QString StartPageAddress() { return QStringLiteral("mnu:start"); }
};

class NetworkFavoritesService {
 public:
  virtual ~NetworkFavoritesService() = default;
  // Signs in at once when "AutoLogin" is on.
  virtual void Start() {}
  virtual void Stop() {}
};

class RecoveryService {
 public:
  virtual ~RecoveryService() = default;
  // Takes the records of pages left open by processes that ended; returns
  // how many pages were found.
  virtual int ScanUnclosedPages() { return 0; }
  // What the scan found, for the recovery page.
  virtual QList<RecentPage> UnclosedPages() const { return {}; }
  // Pages left open at the last normal exit (only asked with "ShowNoClose").
  virtual QStringList PagesLeftOpenAtExit() { return {}; }
};

class InitialFavoritesService {
 public:
  virtual ~InitialFavoritesService() = default;
  // Fills a new local favorites file on a worker thread.
  virtual void CreateInBackground() {}
};

struct StartupServices {
  DefaultBrowserService* default_browser;
  UsageReportService* usage_reports;
  NetworkFavoritesService* network_favorites;
  RecoveryService* recovery;
  InitialFavoritesService* initial_favorites;
};
