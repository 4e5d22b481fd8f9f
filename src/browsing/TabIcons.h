#pragma once

#include <QHash>
#include <QIcon>

// The strip's page icons, kept by tab id so that they follow moves. A tab
// without an icon of its own shows a plain page.
class TabIcons {
 public:
  TabIcons();

  void Set(int tab_id, const QIcon& icon);
  void Remove(int tab_id);
  QIcon For(int tab_id) const;

 private:
  QIcon default_icon_;
  QHash<int, QIcon> icons_;
};
