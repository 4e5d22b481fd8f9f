#include "browsing/FirstLoadReport.h"

#include <QtGlobal>
#include <cstdio>

#include "browsing/BrowserView.h"
#include "browsing/InternalPages.h"
#include "browsing/TabHost.h"

namespace {

const char* const kReportedProperty = "velloLoadReported";

bool IsAsked() { return !qEnvironmentVariableIsEmpty("VELLO_REPORT_LOADS"); }

}  // namespace

void ReportLineWhenAsked(const QString& line) {
  if (!IsAsked()) return;
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

void ReportFirstLoadsWhenAsked(TabHost& tabs) {
  if (!IsAsked()) return;
  // Every tab is active once when it opens, activated.
  QObject::connect(&tabs, &TabHost::ActiveViewChanged, &tabs, [](BrowserView* view) {
    if (!view || view->property(kReportedProperty).isValid()) return;
    view->setProperty(kReportedProperty, false);
    QObject::connect(view, &BrowserView::DocumentCompleted, view, [view](const QString& address, const QString&) {
      // The blank page a new tab may pass through is not a loaded page.
      if (view->property(kReportedProperty).toBool() || address == internal_pages::kAboutBlank) return;
      view->setProperty(kReportedProperty, true);
      ReportLineWhenAsked(QStringLiteral("loaded ") + address);
    });
  });
}
