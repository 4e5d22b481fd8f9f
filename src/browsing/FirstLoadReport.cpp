#include "browsing/FirstLoadReport.h"

#include <QtGlobal>
#include <cstdio>

#include "browsing/BrowserView.h"
#include "browsing/InternalPages.h"
#include "browsing/TabHost.h"

namespace {

const char* const kReportedProperty = "velloLoadReported";

}  // namespace

void ReportFirstLoadsWhenAsked(TabHost& tabs) {
  if (qEnvironmentVariableIsEmpty("VELLO_REPORT_LOADS")) return;
  // Every tab is active once when it opens, activated.
  QObject::connect(&tabs, &TabHost::ActiveViewChanged, &tabs, [](BrowserView* view) {
    if (!view || view->property(kReportedProperty).isValid()) return;
    view->setProperty(kReportedProperty, false);
    QObject::connect(view, &BrowserView::DocumentCompleted, view, [view](const QString& address, const QString&) {
      // The blank page a new tab may pass through is not a loaded page.
      if (view->property(kReportedProperty).toBool() || address == internal_pages::kAboutBlank) return;
      view->setProperty(kReportedProperty, true);
      std::printf("loaded %s\n", address.toUtf8().constData());
      std::fflush(stdout);
    });
  });
}
