/*
 * Loads cfg.ini options into AppConfig and writes them back. Most options go through tables that
 * pair a section and key with an int member, so reading and writing share one list. LoadConfig
 * records cfg_path, which every later write uses, so it must run before SaveConfig or the
 * single-key writers. It also clamps the frame rectangle, side bar width and text size, applies
 * the chosen proxy and reads default local favorites from setting.ini. Missing keys keep whatever
 * value the member already held.
 */
#include "app/ConfigStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/IniFile.h"
#include "common/Scramble.h"
#include "platform/LockedFileUpdate.h"

namespace {

constexpr qsizetype kHomePageBufferChars = 2048;
// A stored frame of 600 x 400 is raised to 730 x 500 at load.
constexpr int kMinFrameWidth = 730;
constexpr int kMinFrameHeight = 500;
constexpr int kMinSideBarWidth = 250;

// One option key bound to its field, so that loading and saving walk the same table.
struct IntKey {
  const char* section;
  const char* key;
  // The member pointer lets one loop read or write any int option.
  int AppConfig::*field;
};

// Keys read at load and written at exit, in the order they are written.
const IntKey kSavedKeys[] = {
    {"Main", "HomeType", &AppConfig::home_type},
    {"Main", "FullScreen", &AppConfig::full_screen},
    {"SearchSet", "Index", &AppConfig::search_index},
    {"Main", "BrowserTrace", &AppConfig::browser_trace},
    {"Main", "HintDefBrowser", &AppConfig::hint_def_browser},
    {"Main", "TipClose", &AppConfig::tip_close},
    {"Main", "TipUpdate", &AppConfig::tip_update},
    {"Main", "NewPageActived", &AppConfig::new_page_actived},
    {"Main", "SingleProcess", &AppConfig::single_process},
    {"Main", "AddressNewPage", &AppConfig::address_new_page},
    {"Main", "ShowNoClose", &AppConfig::show_no_close},
    {"Main", "ShowBreakView", &AppConfig::show_break_view},
    {"Main", "ClearAllTabStart", &AppConfig::clear_all_tab_start},
    {"SideBar", "Channel", &AppConfig::side_bar_channel},
    {"SideBar", "ShowSideBar", &AppConfig::show_side_bar},
    {"SideBar", "MovedSideBar", &AppConfig::moved_side_bar},
    {"SideBar", "SideBarWidth", &AppConfig::side_bar_width},
};

const IntKey kBlockAdKeys[] = {
    {"BlockAd", "EnableBlock", &AppConfig::enable_block},
    {"BlockAd", "BlockPopAd", &AppConfig::block_pop_ad},
    {"BlockAd", "BlockFlyAd", &AppConfig::block_fly_ad},
    {"BlockAd", "BlockAdCode", &AppConfig::block_ad_code},
    {"BlockAd", "Count", &AppConfig::block_count},
};

const IntKey kWebSetKeys[] = {
    {"WebSet", "ShowMap", &AppConfig::show_map},
    {"WebSet", "NoShowFlash", &AppConfig::no_show_flash},
    {"WebSet", "ShowVedio", &AppConfig::show_vedio},
    {"WebSet", "ExecScripts", &AppConfig::exec_scripts},
    {"WebSet", "ActiveX", &AppConfig::active_x},
    {"WebSet", "ExecJava", &AppConfig::exec_java},
    {"WebSet", "TextSize", &AppConfig::text_size},
};

const IntKey kPrivacyKeys[] = {
    {"PrivacySet", "CheckClear", &AppConfig::check_clear},
    {"PrivacySet", "CheckRemind", &AppConfig::check_remind},
    {"PrivacySet", "TempFile", &AppConfig::temp_file},
    {"PrivacySet", "ViewHistory", &AppConfig::view_history},
    {"PrivacySet", "Cookies", &AppConfig::cookies},
    {"PrivacySet", "AddrHistory", &AppConfig::addr_history},
    {"PrivacySet", "From", &AppConfig::form},
    {"PrivacySet", "ColseTab", &AppConfig::colse_tab},
    {"PrivacySet", "SearchHistory", &AppConfig::search_history},
    {"PrivacySet", "ClearUserInfo", &AppConfig::clear_user_info},
    {"PrivacySet", "BossBtn", &AppConfig::boss_btn},
    {"PrivacySet", "MouseMidKey", &AppConfig::mouse_mid_key},
    {"PrivacySet", "BossHotKey", &AppConfig::boss_hot_key},
};

const IntKey kRebarKeys[] = {
    {"Rebar", "FindBar", &AppConfig::find_bar},
    {"Rebar", "FavBar", &AppConfig::fav_bar},
    {"Rebar", "StateBar", &AppConfig::state_bar},
    {"Rebar", "MainToolBar", &AppConfig::main_tool_bar},
    {"Rebar", "AddrBar", &AppConfig::addr_bar},
    {"Rebar", "SearchBar", &AppConfig::search_bar},
    {"Rebar", "ExpandBar", &AppConfig::expand_bar},
    {"Rebar", "BrowserTab", &AppConfig::browser_tab},
    {"Rebar", "MenuBar", &AppConfig::menu_bar},
};

const IntKey kDownloadKeys[] = {
    {"DownLoad", "DownPathNum", &AppConfig::down_path_num},
    {"DownLoad", "DownPath", &AppConfig::down_path},
    {"DownLoad", "EnableDownManager", &AppConfig::enable_down_manager},
};

// Read only at load; written at once by the parts that change them.
const IntKey kLoadOnlyKeys[] = {
    {"Main", "FirstRun", &AppConfig::first_run},
    {"Main", "autoClose", &AppConfig::auto_close},
};

QString Latin(const char* text) { return QString::fromLatin1(text); }

template <size_t N>
void ReadKeys(const IniFile& ini, AppConfig& config, const IntKey (&keys)[N]) {
  for (const IntKey& key : keys) {
    // The member's current value serves as the default, so an absent key leaves it unchanged.
    config.*key.field = ini.ReadInt(Latin(key.section), Latin(key.key), config.*key.field);
  }
}

template <size_t N>
void WriteKeys(IniFile& ini, const AppConfig& config, const IntKey (&keys)[N]) {
  for (const IntKey& key : keys) ini.WriteInt(Latin(key.section), Latin(key.key), config.*key.field);
}

// Valid sizes are 0..4; anything else, such as 7 or -1, becomes 2.
int ValidTextSize(int text_size) { return text_size >= 0 && text_size <= 4 ? text_size : 2; }

void ReadFrameRectangle(const IniFile& ini, AppConfig& config, QSize work_area) {
  // Negative positions are clamped to 0.
  config.x = qMax(0, ini.ReadInt(u"Main", u"x", 0));
  config.y = qMax(0, ini.ReadInt(u"Main", u"y", 0));
  // A missing size defaults to the work area, is raised to the minimum, then cut to the work area.
  // With a 1366-wide area, 2000 gives 1366 and 500 gives 730; with a 700-wide area the result is
  // 700.
  const int cx = qMax(kMinFrameWidth, ini.ReadInt(u"Main", u"cx", work_area.width()));
  const int cy = qMax(kMinFrameHeight, ini.ReadInt(u"Main", u"cy", work_area.height()));
  // A zero work-area dimension means no upper bound is applied.
  config.cx = work_area.width() > 0 ? qMin(cx, work_area.width()) : cx;
  config.cy = work_area.height() > 0 ? qMin(cy, work_area.height()) : cy;
}

void ReadGestures(const IniFile& ini, AppConfig& config) {
  config.gesture_enable = ini.ReadInt(u"MouseGesture", u"Enable", config.gesture_enable);
  for (GestureBinding& binding : config.gestures) {
    binding.command = ini.ReadInt(u"MouseGesture", binding.name, binding.command);
  }
}

void ApplyChosenProxy(const AppConfig& config, const ConfigEnvironment& environment) {
  // Indices 0 and 1 apply no list entry; index 2 applies the first entry and index 3 the second.
  const int entry = config.proxy_index - 2;
  // apply_proxy is checked because the environment may supply none.
  if (entry >= 0 && entry < config.proxy_list.size() && environment.apply_proxy)
    environment.apply_proxy(config.proxy_list.at(entry));
}

void ReadDefaultLocalFavorites(const QString& setting_ini, AppConfig& config) {
  config.default_local_favorites.clear();
  // The list is cleared first, so a missing setting.ini leaves it empty rather than stale.
  if (setting_ini.isEmpty() || !QFileInfo::exists(setting_ini)) return;
  // Keys cannot hold "=", so the shipped addresses write it as a blank.
  for (const QString& line : IniFile(setting_ini).ReadSection(u"DefLocalFav")) {
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) continue;
    QString address = line.left(equals);
    address.replace(u' ', u'=');
    config.default_local_favorites.append({address, line.mid(equals + 1)});
  }
}

void WriteHomePagesTo(IniFile& ini, const AppConfig& config) {
  ini.WriteSection(u"HomePage", config.home_pages);
}

void WriteWebFavFlagsTo(IniFile& ini, const AppConfig& config) {
  ini.WriteInt(u"WebFav", u"RemberPWD", config.rember_pwd);
  ini.WriteInt(u"WebFav", u"AutoLogin", config.auto_login);
}

void ReadWebFavFlagsFrom(const IniFile& ini, AppConfig& config) {
  config.rember_pwd = ini.ReadInt(u"WebFav", u"RemberPWD", config.rember_pwd);
  config.auto_login = ini.ReadInt(u"WebFav", u"AutoLogin", config.auto_login);
}

// Other processes of the user change cfg.ini too: every change is made under
// the file's lock on its current content, so none of theirs is lost.
void UpdateConfigFile(const AppConfig& config, const std::function<void(IniFile&)>& edit) {
  platform::UpdateIniFileLocked(config.cfg_path, edit);
}

}  // namespace

void LoadConfig(AppConfig& config, const ConfigPaths& paths, const ConfigEnvironment& environment) {
  config.cfg_path = paths.cfg_ini;
  const IniFile ini(paths.cfg_ini);

  // Values are cut to 260 characters; a present but empty skin also falls back to "default".
  config.skin = ini.ReadString(u"Main", u"Skin", QStringLiteral("default")).left(260);
  if (config.skin.isEmpty()) config.skin = QStringLiteral("default");
  config.tip_update_ver = ini.ReadString(u"Main", u"TipUpdateVer").left(260);
  ReadKeys(ini, config, kSavedKeys);
  ReadKeys(ini, config, kLoadOnlyKeys);
  // The width read through kSavedKeys is floored at 250.
  config.side_bar_width = qMax(kMinSideBarWidth, config.side_bar_width);
  config.home_pages = ini.ReadSection(u"HomePage", kHomePageBufferChars);
  ReadFrameRectangle(ini, config, environment.work_area);

  ReadKeys(ini, config, kBlockAdKeys);
  config.block_white_list = ini.ReadSection(u"BlockWhiteList");
  config.block_filter_list = ini.ReadSection(u"BlockFilterList");

  ReadKeys(ini, config, kWebSetKeys);
  config.text_size = ValidTextSize(config.text_size);
  ReadKeys(ini, config, kPrivacyKeys);

  config.proxy_index = ini.ReadInt(u"Proxy", u"ProxyIndex", config.proxy_index);
  config.proxy_list = ini.ReadSection(u"ProxyStr");
  config.no_proxy_list = ini.ReadSection(u"NoProxy");
  // Applied only after both the index and the list have been read.
  ApplyChosenProxy(config, environment);

  ReadKeys(ini, config, kRebarKeys);
  ReadGestures(ini, config);

  ReadKeys(ini, config, kDownloadKeys);
  config.default_download_folder = environment.default_download_folder;
  config.def_path = ini.ReadString(u"DownLoad", u"DefPath").left(2047);
  // An empty DefPath falls back to the environment's default download folder.
  if (config.def_path.isEmpty()) config.def_path = config.default_download_folder;

  ReadWebFavFlagsFrom(ini, config);
  // Stored values are cut to 255 characters before unscrambling.
  config.user_id = scramble::Unscramble(ini.ReadString(u"WebFav", u"UserId").left(255));
  config.user_pwd = scramble::Unscramble(ini.ReadString(u"WebFav", u"UserPwd").left(255));

  config.tab_lock = ini.ReadInt(u"BrTab", u"TabLock", config.tab_lock);
  ReadDefaultLocalFavorites(paths.setting_ini, config);
}

void SaveConfig(AppConfig& config) {
  // SaveConfig normalises config itself, so memory matches what is written.
  config.text_size = ValidTextSize(config.text_size);
  // An index past the proxy list falls back to the plain choice.
  if (config.proxy_index - 1 > config.proxy_list.size()) config.proxy_index = 1;
  // One replace of the file for all the options.
  UpdateConfigFile(config, [&](IniFile& ini) {
    WriteKeys(ini, config, kSavedKeys);
    ini.WriteString(u"Main", u"Skin", config.skin);
    ini.WriteInt(u"Main", u"x", config.x);
    ini.WriteInt(u"Main", u"y", config.y);
    ini.WriteInt(u"Main", u"cx", config.cx);
    ini.WriteInt(u"Main", u"cy", config.cy);
    WriteKeys(ini, config, kBlockAdKeys);
    ini.WriteSection(u"BlockWhiteList", config.block_white_list);
    ini.WriteSection(u"BlockFilterList", config.block_filter_list);
    WriteHomePagesTo(ini, config);
    WriteKeys(ini, config, kWebSetKeys);
    WriteKeys(ini, config, kPrivacyKeys);
    ini.WriteInt(u"Proxy", u"ProxyIndex", config.proxy_index);
    ini.WriteSection(u"ProxyStr", config.proxy_list);
    ini.WriteSection(u"NoProxy", config.no_proxy_list);
    WriteKeys(ini, config, kRebarKeys);

    QStringList gesture_lines;
    // Each binding becomes a "name=command" line, so a command of 5 is written as "name=5".
    for (const GestureBinding& binding : config.gestures)
      gesture_lines << QStringLiteral("%1=%2").arg(binding.name).arg(binding.command);
    ini.WriteSection(u"MouseGesture", gesture_lines);
    ini.WriteInt(u"MouseGesture", u"Enable", config.gesture_enable);

    WriteKeys(ini, config, kDownloadKeys);
    ini.WriteString(u"DownLoad", u"DefPath", config.def_path);

    WriteWebFavFlagsTo(ini, config);
    // When browser_trace is set or no user id exists, the credential keys are not written, and
    // whatever the file holds stays.
    if (!config.browser_trace && !config.user_id.isEmpty()) {
      ini.WriteString(u"WebFav", u"UserId", scramble::Scramble(config.user_id));
      ini.WriteString(u"WebFav", u"UserPwd", scramble::Scramble(config.user_pwd));
    }
    ini.WriteInt(u"BrTab", u"TabLock", config.tab_lock);
  });
}

void WriteConfigInt(const AppConfig& config, const QString& section, const QString& key, int value) {
  // Writes one key under the lock without touching other options; BossKey::ChangeKey stores the
  // hot key this way.
  UpdateConfigFile(config, [&](IniFile& ini) { ini.WriteInt(section, key, value); });
}

void WriteHomePages(const AppConfig& config) {
  UpdateConfigFile(config, [&](IniFile& ini) { WriteHomePagesTo(ini, config); });
}

void WriteWebFavFlags(const AppConfig& config) {
  UpdateConfigFile(config, [&](IniFile& ini) { WriteWebFavFlagsTo(ini, config); });
}

// Re-reads the two flags from the file, picking up changes made by other processes; absent keys
// keep the current values.
void ReadWebFavFlags(AppConfig& config) { ReadWebFavFlagsFrom(IniFile(config.cfg_path), config); }

QString DefaultDownloadFolder() {
#ifdef Q_OS_WIN
  // A second drive, when there is one that takes files, keeps downloads off the system drive.
  QFile probe(QStringLiteral("D:/temp.ini"));
  // Creating and then removing D:/temp.ini tests whether drive D accepts files, without leaving
  // the file behind.
  if (probe.open(QIODevice::WriteOnly)) {
    probe.close();
    probe.remove();
    return QStringLiteral("D:\\Downloads");
  }
  // rootPath gives a form like "C:/", so left(2) yields "C:" and the result is "C:\Downloads".
  return QDir::rootPath().left(2) + QStringLiteral("\\Downloads");
#else
  const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  // An empty platform Downloads location falls back to the home folder + "/Downloads".
  return downloads.isEmpty() ? QDir::homePath() + QStringLiteral("/Downloads") : downloads;
#endif
}
