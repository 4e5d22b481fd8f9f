#pragma once

#include "browsing/BrowserView.h"

struct AppConfig;

// The page switches a view gets from the options.
BrowserView::PageSwitches PageSwitchesOf(const AppConfig& config);
