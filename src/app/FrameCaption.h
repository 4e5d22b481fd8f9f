#pragma once

#include <QString>

// The frame's caption for the active page's title: the title, " - " and
// "Vello"; a page titled "about:blank" (any case) is "空白页"; no title at
// all gives "Vello" alone.
QString FrameCaption(const QString& page_title);
