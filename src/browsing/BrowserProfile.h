#pragma once

#include <QString>

class QObject;
class QWebEngineProfile;

// The engine profile every tab shares: cookies, cache and storage under the
// user's files folder, and the program's own pages behind the "mnu:" scheme.
// A page opened from a local file cannot read other local files.
//
// With kInMemory (private browsing at start) cookies, cache and storage of
// the run stay in memory and go with the profile.
enum class ProfileStorage { kOnDisk, kInMemory };
QWebEngineProfile* CreateBrowserProfile(const QString& files_folder, const QString& html_folder, QObject* parent,
                                        ProfileStorage storage = ProfileStorage::kOnDisk);
