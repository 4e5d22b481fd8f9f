#pragma once

#include <QHash>
#include <QIcon>

#include "appearance/Palette.h"

// The strip's page icons, kept by tab id so that they follow moves. A tab
// without an icon of its own shows a plain page.
class TabIcons {
 public:
  explicit TabIcons(const Palette::TabStrip& colors = {});

  // Redraws the plain page in a skin's colours.
  void SetColors(const Palette::TabStrip& colors);
  void Set(int tab_id, const QIcon& icon);
  void Remove(int tab_id);
  QIcon For(int tab_id) const;

 private:
  QIcon default_icon_;
  QHash<int, QIcon> icons_;
};
