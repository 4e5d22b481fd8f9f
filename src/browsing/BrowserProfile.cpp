#include "browsing/BrowserProfile.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "browsing/InternalPages.h"
#include "browsing/InternalSchemeHandler.h"

QWebEngineProfile* CreateBrowserProfile(const QString& files_folder, const QString& html_folder, QObject* parent,
                                        ProfileStorage storage) {
  QWebEngineProfile* profile = nullptr;
  if (storage == ProfileStorage::kInMemory) {
    // A profile without a storage name is off the record.
    profile = new QWebEngineProfile(parent);
  } else {
    profile = new QWebEngineProfile(QStringLiteral("Vello"), parent);
    profile->setPersistentStoragePath(files_folder + QStringLiteral("/engine"));
    profile->setCachePath(files_folder + QStringLiteral("/engine/cache"));
  }
  // A saved page must not read the user's other files.
  profile->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  profile->installUrlSchemeHandler(internal_pages::kScheme.toLatin1(), new InternalSchemeHandler(html_folder, profile));
  return profile;
}
