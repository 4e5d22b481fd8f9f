/*
 * Records each shown page as a registry value under a key for its process, and at start collects
 * the values left under the keys of ended processes. Add, Remove and RemoveAll touch only this
 * process's key. ScanUnclosedPages walks every subkey and skips names that are not a process id,
 * as well as keys whose process is a running browser. It deletes each key it reads.
 */
#include "history/UnclosedPagesRecord.h"

namespace {

using platform::ProcessInfo;
using platform::RegistryHive;

// A title is read into a 4096-byte buffer of UTF-16 with its terminator;
// a longer one counts as unreadable.
constexpr qsizetype kMaxTitleChars = 4096 / 2 - 1;

// Decimal digits naming a process other than 0.
qint64 PidOfKey(const QString& name) {
  // Any non-digit, including a sign, gives 0. So does a number too large for toLongLong.
  for (const QChar c : name)
    if (c < u'0' || c > u'9') return 0;
  bool ok = false;
  const qint64 pid = name.toLongLong(&ok);
  return ok ? pid : 0;
}

bool IsRunningBrowser(qint64 pid) {
  // The executable name is computed once per process.
  static const QString own_name = ProcessInfo::ExecutableName(ProcessInfo::CurrentProcessId());
  return ProcessInfo::IsProcessRunning(pid) &&
         ProcessInfo::ExecutableName(pid).compare(own_name, Qt::CaseInsensitive) == 0;
}

}  // namespace

UnclosedPagesRecord::UnclosedPagesRecord(platform::Registry& registry, qint64 pid)
    : registry_(registry), key_(KeyOf(pid)) {}

QString UnclosedPagesRecord::KeyOf(qint64 pid) { return kKey + u'\\' + QString::number(pid); }

void UnclosedPagesRecord::Add(const RecentPage& page) {
  if (!page.address.startsWith(u"http", Qt::CaseInsensitive)) return;
  registry_.WriteString(RegistryHive::kCurrentUser, key_, page.address, page.title);
}

void UnclosedPagesRecord::Remove(const QString& address) {
  registry_.DeleteValue(RegistryHive::kCurrentUser, key_, address);
}

void UnclosedPagesRecord::RemoveAll() { registry_.DeleteTree(RegistryHive::kCurrentUser, key_); }

QList<RecentPage> ScanUnclosedPages(platform::Registry& registry) {
  QList<RecentPage> pages;
  for (const QString& name : registry.SubKeys(RegistryHive::kCurrentUser, UnclosedPagesRecord::kKey)) {
    const qint64 pid = PidOfKey(name);
    if (pid == 0 || IsRunningBrowser(pid)) continue;
    const QString key = UnclosedPagesRecord::kKey + u'\\' + name;
    for (const QString& address : registry.ValueNames(RegistryHive::kCurrentUser, key)) {
      const QString title =
          registry.ReadString(RegistryHive::kCurrentUser, key, address).value_or(address);
      // A missing, empty or over-long title (more than 2047 characters) falls back to the address.
      pages.append({address, title.isEmpty() || title.size() > kMaxTitleChars ? address : title});
    }
    registry.DeleteTree(RegistryHive::kCurrentUser, key);
  }
  return pages;
}
