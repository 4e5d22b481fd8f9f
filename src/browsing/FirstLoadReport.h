#pragma once

class TabHost;

// For start-up measurements: when the environment variable
// VELLO_REPORT_LOADS is set, the first document each tab completes is
// reported with one line "loaded <address>" on standard output. Call it
// before the first tab opens.
void ReportFirstLoadsWhenAsked(TabHost& tabs);
