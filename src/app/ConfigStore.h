#pragma once

#include <QSize>
#include <QString>
#include <functional>

#include "app/AppConfig.h"

// Reads and writes AppConfig: cfg.ini in the files folder, and the shipped
// defaults of setting.ini in the program folder (read only).
struct ConfigPaths {
  QString cfg_ini;
  QString setting_ini;
};

struct ConfigEnvironment {
  QSize work_area;                  // the screen's work area: the frame's size limits
  QString default_download_folder;  // "DefPath" when it is empty
  // Applies the proxy entry chosen by "ProxyIndex"; may be empty.
  std::function<void(const QString& proxy_entry)> apply_proxy;
};

void LoadConfig(AppConfig& config, const ConfigPaths& paths, const ConfigEnvironment& environment);
// Write failures are not reported: the options stay in memory.
void SaveConfig(AppConfig& config);

// Immediate single-key writes used while the program runs.
void WriteConfigInt(const AppConfig& config, const QString& section, const QString& key, int value);
void WriteHomePages(const AppConfig& config);
void WriteWebFavFlags(const AppConfig& config);
void ReadWebFavFlags(AppConfig& config);

// The folder downloads go to when the user has chosen none.
QString DefaultDownloadFolder();
