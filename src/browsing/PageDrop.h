#pragma once

#include <QStringList>

class QMimeData;

// What a drop onto a page opens: the addresses of dropped links, of a
// dropped text that is an address, of dropped files (a ".url" shortcut gives
// the address it holds), each in a tab of its own. An empty list leaves the
// drop to the page engine.
namespace page_drop {

// More dropped items than this open only the first ones.
inline constexpr qsizetype kMaxTabs = 20;

QStringList AddressesToOpen(const QMimeData& data);

}  // namespace page_drop
