#pragma once

#include <QString>
#include <optional>

struct AppConfig;

// The frame's bars that an option shows or hides. The caption area and the
// system buttons are always there.
enum class Band {
  kMenuBar,
  kMainToolBar,
  kAddress,
  kSearch,
  kFavorites,
  kExpansion,
  kTabStrip,
  kSideBar,
  kFindBar,
  kStatusBar,
};

inline constexpr int kBandCount = static_cast<int>(Band::kStatusBar) + 1;

// The option behind a band: its section, key and field of AppConfig.
struct BandOption {
  Band band;
  const char* section;
  const char* key;
  int AppConfig::*field;
  int command;  // the "工具栏(&T)" item that toggles it; 0 for none
};

namespace frame_bands {

const BandOption& OptionOf(Band band);
// The band a toggle command (40034 .. 40042) concerns.
std::optional<Band> BandOfCommand(int command);
bool IsShown(const AppConfig& config, Band band);
// Flips the band's option and writes it at once; returns the new state.
bool Toggle(AppConfig& config, Band band);

}  // namespace frame_bands
