#pragma once

#include <QString>

class TabHost;

// For start-up measurements: when the environment variable
// VELLO_REPORT_LOADS is set, the first document each tab completes is
// reported with one line "loaded <address>" on standard output. Call it
// before the first tab opens.
void ReportFirstLoadsWhenAsked(TabHost& tabs);

// One line on standard output under the same variable (what the recovery
// page offered, for the tests that start the program).
void ReportLineWhenAsked(const QString& line);
