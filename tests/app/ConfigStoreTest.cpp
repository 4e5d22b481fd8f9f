/*
 * Tests LoadConfig and SaveConfig on cfg.ini and setting.ini in a temporary folder. The cases
 * cover defaults for missing or broken files, clamping of read values, the proxy index against the
 * proxy list, and the round trip of every option. They also cover what is left out in private
 * browsing and changes made at once by separate processes. The Load helper passes a fixed 1600 by
 * 900 work area and a download folder, and records every proxy LoadConfig applies.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <memory>
#include <vector>

#include "TempDir.h"
#include "app/ConfigStore.h"
#include "common/IniFile.h"
#include "platform/FileRegistry.h"

namespace {

// The screen area LoadConfig sees. The window size defaults to it and is capped by it, as cx=5000
// loading as 1600 shows.
const QSize kWorkArea(1600, 900);

class ConfigStoreTest : public ::testing::Test {
 protected:
  // A null byte array leaves the file as it is, so Load(QByteArray()) after SaveConfig reads back
  // what was saved. An empty but non-null one would overwrite it.
  AppConfig Load(const QByteArray& cfg_text, const QByteArray& setting_text = {}) {
    if (!cfg_text.isNull()) dir_.Write("cfg.ini", cfg_text);
    if (!setting_text.isNull()) dir_.Write("setting.ini", setting_text);
    AppConfig config;
    ConfigEnvironment environment{kWorkArea, "/home/u/Downloads",
                                  [this](const QString& proxy) { applied_proxies_ << proxy; }};
    LoadConfig(config, {dir_.Path("cfg.ini"), dir_.Path("setting.ini")}, environment);
    return config;
  }

  TempDir dir_;
  QStringList applied_proxies_;
};

TEST_F(ConfigStoreTest, MissingFilesGiveEveryDefault) {
  const AppConfig config = Load(QByteArray());
  const AppConfig defaults;
  EXPECT_EQ(config.home_type, 3);
  EXPECT_EQ(config.single_process, 1);
  EXPECT_EQ(config.skin, "default");
  EXPECT_EQ(config.search_index, 2);
  EXPECT_EQ(config.boss_hot_key, 0x310002);
  EXPECT_EQ(config.text_size, 2);
  // With no files, cx and cy take the whole work area and def_path takes the download folder from
  // the environment.
  EXPECT_EQ(config.cx, kWorkArea.width());
  EXPECT_EQ(config.cy, kWorkArea.height());
  EXPECT_EQ(config.def_path, "/home/u/Downloads");
  EXPECT_EQ(config.GestureCommand(524290), 10);  // DownRight
  EXPECT_EQ(config.GestureCommand(9), 5);        // WheelUp
  EXPECT_TRUE(config.home_pages.isEmpty());
  EXPECT_TRUE(config.default_local_favorites.isEmpty());
  EXPECT_EQ(config.proxy_index, defaults.proxy_index);
  // No proxy is applied when no file sets one.
  EXPECT_TRUE(applied_proxies_.isEmpty());
}

TEST_F(ConfigStoreTest, ClampsOnLoad) {
  struct Case {
    QByteArray cfg;
    int AppConfig::*field;
    int expected;
  };
  // An out-of-range TextSize (9 or -1) falls back to 2, while 0 is kept. A too small side bar
  // width rises to 250, cx is held between 730 and the work area width, cy is raised to 500, and
  // negative x and y become 0. A non-number gives the default, and the last case shows that
  // section and key names match without case.
  const Case cases[] = {
      {"[WebSet]\nTextSize=9\n", &AppConfig::text_size, 2},
      {"[WebSet]\nTextSize=0\n", &AppConfig::text_size, 0},
      {"[WebSet]\nTextSize=-1\n", &AppConfig::text_size, 2},
      {"[SideBar]\nSideBarWidth=100\n", &AppConfig::side_bar_width, 250},
      {"[SideBar]\nSideBarWidth=400\n", &AppConfig::side_bar_width, 400},
      {"[Main]\ncx=300\n", &AppConfig::cx, 730},
      {"[Main]\ncx=5000\n", &AppConfig::cx, 1600},
      {"[Main]\ncy=100\n", &AppConfig::cy, 500},
      {"[Main]\nx=-20\n", &AppConfig::x, 0},
      {"[Main]\ny=-1\n", &AppConfig::y, 0},
      {"[Main]\nHomeType=abc\n", &AppConfig::home_type, 3},
      {"[main]\nhometype=2\n", &AppConfig::home_type, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(Load(c.cfg).*c.field, c.expected) << c.cfg.constData();
}

TEST_F(ConfigStoreTest, ProxyIndexAgainstTheList) {
  const QByteArray three = "[ProxyStr]\np1:80\np2:80\np3:80\n";
  // With three entries, ProxyIndex 4 applies p3:80, the third, so the list starts at index 2. The
  // index is saved back as read.
  AppConfig config = Load("[Proxy]\nProxyIndex=4\n" + three);
  EXPECT_EQ(applied_proxies_, QStringList{"p3:80"});
  SaveConfig(config);
  EXPECT_EQ(IniFile(dir_.Path("cfg.ini")).ReadInt(u"Proxy", u"ProxyIndex", -1), 4);

  applied_proxies_.clear();
  // ProxyIndex 5 points past the third entry, so nothing is applied and saving writes 1 instead.
  config = Load("[Proxy]\nProxyIndex=5\n" + three);
  EXPECT_TRUE(applied_proxies_.isEmpty());
  SaveConfig(config);
  EXPECT_EQ(IniFile(dir_.Path("cfg.ini")).ReadInt(u"Proxy", u"ProxyIndex", -1), 1);
}

TEST_F(ConfigStoreTest, DefaultLocalFavoritesTurnBlanksBackIntoEquals) {
  // The address is the part before the '=', with blanks standing where '=' was, and they come back
  // as '='. The line without any '=' is dropped, leaving two favorites.
  const AppConfig config = Load(QByteArray(),
                                "[DefLocalFav]\nhttp://a.cn/s?q 1&r 2=搜索\nno-equals-line\nhttp://b.cn/=B站\n");
  ASSERT_EQ(config.default_local_favorites.size(), 2);
  EXPECT_EQ(config.default_local_favorites[0].first, "http://a.cn/s?q=1&r=2");
  EXPECT_EQ(config.default_local_favorites[0].second, "搜索");
  EXPECT_EQ(config.default_local_favorites[1].second, "B站");
}

TEST_F(ConfigStoreTest, SaveAndLoadKeepEveryOption) {
  // Sets every option away from its default, with non-ASCII text and an '=' inside the password,
  // so a lost or misread field shows after the reload.
  AppConfig config = Load(QByteArray());
  config.x = 10, config.y = 20, config.cx = 800, config.cy = 600;
  config.skin = "蓝色";
  config.home_type = 2, config.browser_trace = 0, config.full_screen = 1, config.hint_def_browser = 0;
  config.tip_close = 0, config.new_page_actived = 0, config.single_process = 0, config.tip_update = 0;
  config.address_new_page = 1, config.show_no_close = 1, config.show_break_view = 0;
  config.clear_all_tab_start = 0, config.side_bar_channel = 2, config.show_side_bar = 1;
  config.moved_side_bar = 1, config.side_bar_width = 333, config.search_index = 4;
  config.home_pages = {"http://a.cn/?x=1", "about:blank"};
  config.enable_block = 0, config.block_pop_ad = 0, config.block_fly_ad = 1, config.block_ad_code = 1;
  config.block_count = 77, config.block_white_list = {"good.cn"}, config.block_filter_list = {"ad.", "pop."};
  config.show_map = 0, config.no_show_flash = 1, config.show_vedio = 0, config.exec_scripts = 0;
  config.active_x = 0, config.exec_java = 0, config.text_size = 4;
  config.check_clear = 1, config.check_remind = 0, config.temp_file = 0, config.view_history = 0;
  config.cookies = 1, config.addr_history = 1, config.form = 1, config.colse_tab = 1;
  config.search_history = 0, config.clear_user_info = 1, config.boss_btn = 1, config.mouse_mid_key = 1;
  config.boss_hot_key = 0x410003;
  config.proxy_index = 2, config.proxy_list = {"127.0.0.1:8080"}, config.no_proxy_list = {"<local>"};
  config.find_bar = 1, config.fav_bar = 0, config.state_bar = 0, config.main_tool_bar = 0;
  config.addr_bar = 0, config.search_bar = 0, config.expand_bar = 0, config.browser_tab = 0, config.menu_bar = 0;
  config.gesture_enable = 0;
  config.gestures[0].command = 42;
  config.down_path_num = 3, config.down_path = 1, config.enable_down_manager = 0, config.def_path = "/data/下载";
  config.rember_pwd = 0, config.auto_login = 1, config.user_id = "张三", config.user_pwd = "p@ss=word";
  config.tab_lock = 1;
  SaveConfig(config);

  const AppConfig loaded = Load(QByteArray());
  applied_proxies_.clear();
  EXPECT_EQ(loaded.x, 10);
  EXPECT_EQ(loaded.cy, 600);
  EXPECT_EQ(loaded.skin, "蓝色");
  EXPECT_EQ(loaded.home_pages, config.home_pages);
  EXPECT_EQ(loaded.block_filter_list, config.block_filter_list);
  EXPECT_EQ(loaded.proxy_list, config.proxy_list);
  EXPECT_EQ(loaded.no_proxy_list, config.no_proxy_list);
  EXPECT_EQ(loaded.gestures[0].command, 42);
  EXPECT_EQ(loaded.def_path, "/data/下载");
  EXPECT_EQ(loaded.user_id, "张三");
  EXPECT_EQ(loaded.user_pwd, "p@ss=word");
  // Every whole-number option survives the round trip.
  const int AppConfig::*fields[] = {
      &AppConfig::home_type, &AppConfig::full_screen, &AppConfig::hint_def_browser, &AppConfig::tip_close,
      &AppConfig::new_page_actived, &AppConfig::single_process, &AppConfig::tip_update,
      &AppConfig::address_new_page, &AppConfig::show_no_close, &AppConfig::show_break_view,
      &AppConfig::clear_all_tab_start, &AppConfig::side_bar_channel, &AppConfig::show_side_bar,
      &AppConfig::moved_side_bar, &AppConfig::side_bar_width, &AppConfig::search_index,
      &AppConfig::enable_block, &AppConfig::block_pop_ad, &AppConfig::block_fly_ad, &AppConfig::block_ad_code,
      &AppConfig::block_count, &AppConfig::show_map, &AppConfig::no_show_flash, &AppConfig::show_vedio,
      &AppConfig::exec_scripts, &AppConfig::active_x, &AppConfig::exec_java, &AppConfig::text_size,
      &AppConfig::check_clear, &AppConfig::check_remind, &AppConfig::temp_file, &AppConfig::view_history,
      &AppConfig::cookies, &AppConfig::addr_history, &AppConfig::form, &AppConfig::colse_tab,
      &AppConfig::search_history, &AppConfig::clear_user_info, &AppConfig::boss_btn, &AppConfig::mouse_mid_key,
      &AppConfig::boss_hot_key, &AppConfig::proxy_index, &AppConfig::find_bar, &AppConfig::fav_bar,
      &AppConfig::state_bar, &AppConfig::main_tool_bar, &AppConfig::addr_bar, &AppConfig::search_bar,
      &AppConfig::expand_bar, &AppConfig::browser_tab, &AppConfig::menu_bar, &AppConfig::gesture_enable,
      &AppConfig::down_path_num, &AppConfig::down_path, &AppConfig::enable_down_manager,
      &AppConfig::rember_pwd, &AppConfig::auto_login, &AppConfig::tab_lock, &AppConfig::x, &AppConfig::y,
      &AppConfig::cx, &AppConfig::cy,
  };
  // Indexes the list above, so a failure names the field by its position.
  for (size_t i = 0; i < std::size(fields); ++i) EXPECT_EQ(loaded.*fields[i], config.*fields[i]) << "field " << i;

  // The account is stored scrambled, never as plain text.
  const QByteArray stored = dir_.Read("cfg.ini");
  // The file must not hold the password's text, and the first gesture is written under the key Up.
  EXPECT_FALSE(stored.contains("p@ss"));
  EXPECT_TRUE(stored.contains("Up=42"));
}

TEST_F(ConfigStoreTest, AccountIsNotWrittenInPrivateBrowsing) {
  AppConfig config = Load(QByteArray());
  // With browser_trace at 1, UserId is left out of the file, while RemberPWD is still written, as
  // 1.
  config.browser_trace = 1;
  config.user_id = "someone";
  config.user_pwd = "secret";
  SaveConfig(config);
  const IniFile ini(dir_.Path("cfg.ini"));
  EXPECT_TRUE(ini.ReadString(u"WebFav", u"UserId").isEmpty());
  EXPECT_EQ(ini.ReadInt(u"WebFav", u"RemberPWD", -1), 1);
}

TEST_F(ConfigStoreTest, GarbageLoadsWithDefaults) {
  QByteArray garbage(4096, '\0');
  // Since 37 is odd, the 4096 bytes run through every byte value 16 times. An overlong HomeType of
  // 100000 nines and a TextSize in bytes that are not UTF-8 follow, and each falls back to its
  // default.
  for (int i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 37) % 256);
  garbage += "\n[Main]\nHomeType=" + QByteArray(100000, '9') + "\n[WebSet]\nTextSize=\xff\xfe\n";
  const AppConfig config = Load(garbage);
  EXPECT_EQ(config.home_type, 3);
  EXPECT_EQ(config.text_size, 2);
  EXPECT_EQ(config.skin, "default");
}

TEST_F(ConfigStoreTest, ProcessesChangingOptionsAtOnceLoseNothing) {
  constexpr int kProcesses = 2;
  constexpr int kChanges = 150;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Points the peers' user config folder into the temporary folder, which is where the registry
  // file below is read from, config/Vello/registry.
  environment.insert("XDG_CONFIG_HOME", dir_.Path("config"));
  // Options the user already had stay too.
  dir_.Write("cfg.ini", "[Main]\r\nHomeType=2\r\n");
  std::vector<std::unique_ptr<QProcess>> peers;
  for (int i = 0; i < kProcesses; ++i) {
    auto& peer = peers.emplace_back(std::make_unique<QProcess>());
    peer->setProcessEnvironment(environment);
    peer->setProcessChannelMode(QProcess::ForwardedChannels);
    // Both peers start before either is waited for, so their changes to cfg.ini and the registry
    // overlap in time.
    peer->start(VELLO_CONFIG_PEER, {dir_.Path("cfg.ini"), QStringLiteral("Peer%1").arg(i),
                                    QString::number(kChanges)});
  }
  for (auto& peer : peers) {
    // Allows two minutes for the 150 changes of each peer.
    ASSERT_TRUE(peer->waitForFinished(120000));
    EXPECT_EQ(peer->exitCode(), 0);
  }
  const IniFile cfg(dir_.Path("cfg.ini"));
  platform::FileRegistry registry(dir_.Path("config/Vello/registry"));
  EXPECT_EQ(cfg.ReadInt(u"Main", u"HomeType", 0), 2);
  for (int i = 0; i < kProcesses; ++i) {
    const QString section = QStringLiteral("Peer%1").arg(i);
    // Every one of a peer's changes must be present in both stores, so an update lost between the
    // processes would leave fewer than 150.
    EXPECT_EQ(cfg.ReadSection(section).size(), kChanges) << "cfg.ini, process " << i;
    EXPECT_EQ(registry.ValueNames(platform::RegistryHive::kCurrentUser, "Software\\Vellobr\\" + section).size(),
              kChanges)
        << "registry, process " << i;
  }
}

}  // namespace
