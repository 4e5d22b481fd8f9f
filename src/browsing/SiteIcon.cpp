#include "browsing/SiteIcon.h"

#include <QFileInfo>
#include <QPixmap>

#include "browsing/AddressBarText.h"

namespace site_icon {

QIcon Load(const QString& files_folder, QStringView address) {
  const QString path = AddressBarText::SiteIconPath(files_folder, address);
  if (path.isEmpty() || !QFileInfo(path).isFile()) return {};
  // An unreadable file gives a null pixmap and so no icon.
  const QPixmap pixmap(path);
  return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

}  // namespace site_icon
