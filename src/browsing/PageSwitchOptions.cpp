#include "browsing/PageSwitchOptions.h"

#include "app/AppConfig.h"

// Nonzero integer options become true switches; text_size passes through unchanged.
BrowserView::PageSwitches PageSwitchesOf(const AppConfig& config) {
  return {config.show_map != 0, config.exec_scripts != 0, config.text_size, config.show_vedio != 0};
}
