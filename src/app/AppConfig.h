#pragma once

#include <QList>
#include <QPair>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// A mouse gesture's stored name, its code and the command it runs.
struct GestureBinding {
  QString name;
  int code = 0;
  int command = 0;
};

// Every user option of cfg.ini (and the defaults of setting.ini), held in
// memory for the whole run. Other parts read the fields directly.
struct AppConfig {
  QString cfg_path;

  // "Main"
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  QString skin = QStringLiteral("default");
  QString tip_update_ver;
  int home_type = 3;
  int browser_trace = 0;
  int full_screen = 0;
  int hint_def_browser = 1;
  int tip_close = 1;
  int new_page_actived = 1;
  int single_process = 1;
  int tip_update = 1;
  int address_new_page = 0;
  int show_no_close = 0;
  int show_break_view = 1;
  int first_run = 1;
  int auto_close = 1;
  int clear_all_tab_start = 1;

  // "SideBar"
  int side_bar_channel = 0;
  int show_side_bar = 0;
  int moved_side_bar = 0;
  int side_bar_width = 250;

  // "SearchSet"
  int search_index = 2;

  QStringList home_pages;

  // "BlockAd"
  int enable_block = 1;
  int block_pop_ad = 1;
  int block_fly_ad = 0;
  int block_ad_code = 0;
  int block_count = 0;
  QStringList block_white_list;
  QStringList block_filter_list;

  // "WebSet"
  int show_map = 1;
  int no_show_flash = 0;
  int show_vedio = 1;
  int exec_scripts = 1;
  int active_x = 1;
  int exec_java = 1;
  int text_size = 2;

  // "PrivacySet"
  int check_clear = 0;
  int check_remind = 1;
  int temp_file = 1;
  int view_history = 1;
  int cookies = 0;
  int addr_history = 0;
  int form = 0;
  int colse_tab = 0;
  int search_history = 1;
  int clear_user_info = 0;
  int boss_btn = 0;
  int mouse_mid_key = 0;
  int boss_hot_key = 3211266;  // Ctrl+1

  // "Proxy"
  int proxy_index = 1;
  QStringList proxy_list;
  QStringList no_proxy_list;

  // "Rebar"
  int find_bar = 0;
  int fav_bar = 1;
  int state_bar = 1;
  int main_tool_bar = 1;
  int addr_bar = 1;
  int search_bar = 1;
  int expand_bar = 1;
  int browser_tab = 1;
  int menu_bar = 1;

  // "MouseGesture"
  int gesture_enable = 1;
  QList<GestureBinding> gestures = DefaultGestures();

  // "DownLoad"
  int down_path_num = 1;
  int down_path = 0;
  int enable_down_manager = 1;
  QString def_path;
  QString default_download_folder;

  // "WebFav"
  int rember_pwd = 1;
  int auto_login = 0;
  QString user_id;
  QString user_pwd;

  // "BrTab"
  int tab_lock = 0;

  // setting.ini "DefLocalFav": address and name, in file order.
  QList<QPair<QString, QString>> default_local_favorites;

  static QList<GestureBinding> DefaultGestures();
  // The command bound to a gesture code; 0 when none.
  int GestureCommand(int code) const;
};
