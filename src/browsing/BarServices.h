#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "appearance/Palette.h"
#include "browsing/AddressBarText.h"

struct AppConfig;
class HistoryIndex;
class RecentStore;
class SearchEngines;

// What the address and search bars read and write, handed in by the frame.
// Every pointer may be null: the bar then goes without it.
struct BarServices {
  AppConfig* config = nullptr;            // "AddressNewPage", "SearchSet"/"Index", "BrowserTrace"
  RecentStore* recent = nullptr;          // Recent.ini: "URL" and "KEYWORD"
  const HistoryIndex* history = nullptr;  // completion while typing
  const SearchEngines* engines = nullptr;
  QString files_folder;                   // site icons in its "Ico" folder
  QStringList start_page_addresses;       // the start page's own file addresses
  std::function<int()> cpu_load_percent;  // empty: never busy
  std::function<AddressBarText::Page()> active_page;
  Palette palette;                        // the skin's colours
};
