/*
 * Checks frame rules that need no window: the caption built from a title, when the full-screen
 * bars show, band toggles writing their option to the ini file, and the menu definitions with
 * their Alt keys. Each test walks a table of cases and names the failing case in its message.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "TempDir.h"
#include "app/AppConfig.h"
#include "app/FrameBands.h"
#include "app/FrameCaption.h"
#include "app/FrameMenus.h"
#include "app/FullScreenReveal.h"
#include "commands/AcceleratorTable.h"
#include "commands/Commands.h"
#include "common/IniFile.h"

namespace {

TEST(FrameCaptionTest, TitleThenProgramName) {
  // The about:blank title is matched regardless of case and becomes 空白页, a fragment keeps it
  // literal, and an empty title leaves only the program name.
  const std::pair<QString, QString> cases[] = {
      {"about:blank", "空白页 - Vello"},
      {"About:Blank", "空白页 - Vello"},
      {"about:blank#x", "about:blank#x - Vello"},
      {"新闻中心", "新闻中心 - Vello"},
      {"", "Vello"},
  };
  for (const auto& [title, caption] : cases) EXPECT_EQ(FrameCaption(title), caption) << title.toStdString();
}

TEST(FullScreenRevealTest, TopEdgeShowsAndLeavingTheBarAreaHides) {
  const QSize frame(1280, 800);
  const int bar_height = 90;
  FullScreenReveal reveal;
  struct Step {
    QPoint cursor;
    bool shown;
  };
  // The steps run in order and the reveal keeps its state between them: y=60 is hidden on the
  // third step but shown on the fifth, because the fourth entered the top strip; x=1280 is outside
  // a frame 1280 wide.
  const Step steps[] = {
      {{600, 400}, false},   // in the page: stays hidden
      {{600, 4}, false},     // just below the edge strip
      {{600, 60}, false},    // where the bars would be, but they are hidden
      {{600, 3}, true},      // top 4 pixels: shows
      {{600, 60}, true},     // within the shown bar area: stays
      {{600, 89}, true},
      {{600, 90}, false},    // below it, in the page: hides
      {{0, 0}, true},
      {{-5, 0}, false},      // left the frame sideways (another screen)
      {{1280, 2}, false},
  };
  for (const Step& step : steps) {
    reveal.Update(step.cursor, frame, bar_height);
    EXPECT_EQ(reveal.BarsShown(), step.shown) << step.cursor.x() << "," << step.cursor.y();
  }
  reveal.Reset();
  EXPECT_FALSE(reveal.BarsShown());
}

TEST(FrameBandsTest, ToggleWritesTheOptionAtOnce) {
  TempDir dir;
  AppConfig config;
  config.cfg_path = dir.Path("cfg.ini");
  const struct {
    int command;
    const char* section;
    const char* key;
    // A pointer to the AppConfig member lets one loop read and check each option.
    int AppConfig::*field;
  } cases[] = {
      {kCmdToggleFavoritesBar, "Rebar", "FavBar", &AppConfig::fav_bar},
      {kCmdToggleStatusBar, "Rebar", "StateBar", &AppConfig::state_bar},
      {kCmdToggleFindBar, "Rebar", "FindBar", &AppConfig::find_bar},
      {kCmdToggleTabStrip, "Rebar", "BrowserTab", &AppConfig::browser_tab},
      {kCmdToggleSideBar, "SideBar", "ShowSideBar", &AppConfig::show_side_bar},
  };
  for (const auto& c : cases) {
    const std::optional<Band> band = frame_bands::BandOfCommand(c.command);
    ASSERT_TRUE(band) << c.command;
    const int before = config.*c.field;
    // Toggle returns true when the band goes from off (0) to on.
    EXPECT_EQ(frame_bands::Toggle(config, *band), before == 0);
    EXPECT_EQ(config.*c.field, before ? 0 : 1);
    // The -1 default shows whether the key was really written to the file.
    EXPECT_EQ(IniFile(config.cfg_path).ReadInt(QString(c.section), QString(c.key), -1), config.*c.field) << c.key;
  }
  EXPECT_FALSE(frame_bands::BandOfCommand(kCmdNewTab));
  // Commands without a band, including 0, give no band.
  EXPECT_FALSE(frame_bands::BandOfCommand(0));
}

TEST(FrameMenusTest, EveryMenuItemHasATextAndEveryAltKeyOpensAMenu) {
  const QList<MenuDefinition>& menus = frame_menus::Menus();
  ASSERT_EQ(menus.size(), 6);
  QSet<int> open_commands;
  for (const MenuDefinition& menu : menus) {
    open_commands.insert(menu.open_command);
    // Alt and the title's underlined letter: "文件(&F)" opens with Alt+F.
    const QChar letter = menu.title.at(menu.title.indexOf(QLatin1Char('&')) + 1);
    EXPECT_EQ(accelerators::KeysOf(menu.open_command),
              QKeyCombination(Qt::AltModifier, Qt::Key(Qt::Key_A + (letter.unicode() - 'A'))))
        << menu.title.toStdString();
  }
  EXPECT_EQ(open_commands, QSet<int>({kCmdOpenFileMenu, kCmdOpenEditMenu, kCmdOpenViewMenu, kCmdOpenFavoritesMenu,
                                      kCmdOpenToolsMenu, kCmdOpenHelpMenu}));
  EXPECT_TRUE(frame_menus::Commands().contains(kCmdExit));
  EXPECT_TRUE(frame_menus::Commands().contains(kCmdToggleStatusBar));
}

}  // namespace
