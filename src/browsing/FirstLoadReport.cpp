/*
 * Writes start-up measurement lines to standard output only while VELLO_REPORT_LOADS is set to a
 * non-empty value. The variable is checked again on every call, and each line is flushed at once
 * so a reading process sees it immediately.
 */
#include "browsing/FirstLoadReport.h"

#include <QtGlobal>
#include <QSet>
#include <cstdio>
#include <memory>

#include "browsing/InternalPages.h"
#include "browsing/TabHost.h"

namespace {

bool IsAsked() { return !qEnvironmentVariableIsEmpty("VELLO_REPORT_LOADS"); }

}  // namespace

void ReportLineWhenAsked(const QString& line) {
  if (!IsAsked()) return;
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

void ReportFirstLoadsWhenAsked(TabHost& tabs) {
  if (!IsAsked()) return;
  // The lambda's copies share this set for as long as the connection lives. It holds the tab ids
  // already reported, so later loads in those tabs stay silent.
  auto reported = std::make_shared<QSet<int>>();
  QObject::connect(&tabs, &TabHost::PageCompleted, &tabs, [reported](int tab_id, const QString& address) {
    // The blank page a new tab may pass through is not a loaded page.
    if (address == internal_pages::kAboutBlank || reported->contains(tab_id)) return;
    reported->insert(tab_id);
    ReportLineWhenAsked(QStringLiteral("loaded ") + address);
  });
}
