#pragma once

#include <QIcon>
#include <QString>
#include <QStringView>

// The 16×16 site icons the favorites' icon fetcher leaves in the files
// folder's "Ico" folder; the bars only read them.
namespace site_icon {

// The icon of the address's host; a null icon when there is none.
QIcon Load(const QString& files_folder, QStringView address);

}  // namespace site_icon
