// Input: a Content-Disposition value or an address, as a server or a page
// would send it. Whatever it says, the name that results must be one plain
// file name inside the chosen folder.
#include <cstddef>
#include <cstdint>

#include <QByteArrayView>
#include <QString>

#include "downloads/DownloadFileName.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckSafe(const QString& given) {
  const download_name::SafeName safe = download_name::SafeBaseName(given);
  const QString& name = safe.name;
  Require(!name.isEmpty());
  Require(!name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0)));
  Require(name != u"." && name != u"..");
  Require(name.toUtf8().size() <= 240);
  Require(!name.front().isLowSurrogate() && !name.back().isHighSurrogate());
  for (const QChar c : name) Require(c.unicode() >= 0x20 && c.unicode() != 0x7f);
  Require(safe.changed == (name != given));
  // The rule is settled after one pass.
  Require(download_name::SafeBaseName(name).name == name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  CheckSafe(download_name::NameFromContentDisposition(bytes));
  CheckSafe(download_name::NameFromAddress(QString::fromUtf8(bytes)));
  download_name::TypeText(download_name::NameFromAddress(QString::fromUtf8(bytes)), static_cast<qint64>(size) * 4099);
  return 0;
}
