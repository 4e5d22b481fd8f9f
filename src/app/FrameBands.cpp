/*
 * Maps each frame band to its option through one table indexed by the Band value, so OptionOf is a
 * plain array lookup and the table's rows must stay in the enum's order. IsShown and Toggle read
 * and write the band's AppConfig field through its member pointer, and Toggle also writes the
 * flipped value to the config file at once through WriteConfigInt.
 */
#include "app/FrameBands.h"

#include <algorithm>

#include "app/AppConfig.h"
#include "app/ConfigStore.h"
#include "commands/Commands.h"

namespace frame_bands {
namespace {

// In the order of Band.
const BandOption kOptions[kBandCount] = {
    {Band::kMenuBar, "Rebar", "MenuBar", &AppConfig::menu_bar, 0},
    {Band::kMainToolBar, "Rebar", "MainToolBar", &AppConfig::main_tool_bar, kCmdToggleMainToolBar},
    {Band::kAddress, "Rebar", "AddrBar", &AppConfig::addr_bar, kCmdToggleAddressBar},
    {Band::kSearch, "Rebar", "SearchBar", &AppConfig::search_bar, kCmdToggleSearchBar},
    {Band::kFavorites, "Rebar", "FavBar", &AppConfig::fav_bar, kCmdToggleFavoritesBar},
    {Band::kExpansion, "Rebar", "ExpandBar", &AppConfig::expand_bar, kCmdToggleExpansionBar},
    {Band::kTabStrip, "Rebar", "BrowserTab", &AppConfig::browser_tab, kCmdToggleTabStrip},
    {Band::kSideBar, "SideBar", "ShowSideBar", &AppConfig::show_side_bar, kCmdToggleSideBar},
    {Band::kFindBar, "Rebar", "FindBar", &AppConfig::find_bar, kCmdToggleFindBar},
    {Band::kStatusBar, "Rebar", "StateBar", &AppConfig::state_bar, kCmdToggleStatusBar},
};

}  // namespace

const BandOption& OptionOf(Band band) { return kOptions[static_cast<int>(band)]; }

std::optional<Band> BandOfCommand(int command) {
  // The menu bar's row has command 0, so a 0 argument must not be allowed to match it.
  if (command == 0) return std::nullopt;
  const auto* found = std::find_if(std::begin(kOptions), std::end(kOptions),
                                   [command](const BandOption& option) { return option.command == command; });
  if (found == std::end(kOptions)) return std::nullopt;
  return found->band;
}

bool IsShown(const AppConfig& config, Band band) { return config.*OptionOf(band).field != 0; }

bool Toggle(AppConfig& config, Band band) {
  const BandOption& option = OptionOf(band);
  // Any nonzero value counts as shown and flips to 0, so the stored value is 0 or 1 afterwards.
  config.*option.field = config.*option.field ? 0 : 1;
  WriteConfigInt(config, QString::fromLatin1(option.section), QString::fromLatin1(option.key), config.*option.field);
  return config.*option.field != 0;
}

}  // namespace frame_bands
