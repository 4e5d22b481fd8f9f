#pragma once

#include <QColor>

// The colours the bars are drawn with, by role. A default-constructed
// palette is the default skin; a skin fills its own and hands it to the bars.
// Painters read roles here and never spell a colour themselves.
struct Palette {
  struct Caption {
    QColor mark{0x1e, 0x7b, 0xd8};  // the program's mark in the caption
    QColor mark_glyph{0xff, 0xff, 0xff};
  };

  struct TabStrip {
    QColor bar{0xe3, 0xe6, 0xea};
    QColor border{0xc9, 0xce, 0xd5};  // between the strip and the page
    QColor active_face{0xff, 0xff, 0xff};
    QColor hover_face{0xee, 0xf0, 0xf3};
    QColor separator{0xb9, 0xbf, 0xc7};
    QColor active_text{0x1f, 0x23, 0x29};
    QColor text{0x4d, 0x54, 0x5d};
    QColor glyph{0x55, 0x5c, 0x66};  // close cross, arrows, new-tab plus
    QColor disabled_glyph{0xad, 0xb3, 0xbb};
    QColor button_hover{0xd3, 0xd7, 0xdd};
    QColor button_pressed{0xc2, 0xc8, 0xcf};
    QColor accent{0x25, 0x6a, 0xe6};  // loading arc and drop marker
    QColor spinner_track{0xc9, 0xd0, 0xd9};
    QColor page_icon_line{0x6b, 0x72, 0x7c};  // the plain page of a tab without icon
    QColor page_icon_fill{0xfb, 0xfc, 0xfd};
  };

  // The address and search bars.
  struct Bars {
    QColor edit_background{0xff, 0xff, 0xff};
    QColor edit_border{0xa9, 0xb8, 0xcc};
    QColor go_button{0x2e, 0x9b, 0x3f};
    QColor go_arrow{0xff, 0xff, 0xff};
    QColor search_glyph{0x2f, 0x5f, 0xa8};
    QColor search_hint{0x9a, 0xa0, 0xa8};  // the engine's name in the empty search field
  };

  // The drop-down list under the address and search fields.
  struct DropDown {
    QColor border{0x8f, 0xa3, 0xbf};
    QColor background{0xff, 0xff, 0xff};
    QColor selected{0xd5, 0xe5, 0xfa};
    QColor hovered{0xee, 0xf4, 0xfd};
    QColor title_text{0x22, 0x22, 0x22};
    QColor address_text{0x1a, 0x6a, 0x2e};
    QColor quiet_text{0x80, 0x80, 0x80};  // the row that clears the list
    QColor scroll_thumb{0xc4, 0xcc, 0xd6};
  };

  Caption caption;
  TabStrip tab_strip;
  Bars bars;
  DropDown drop_down;
};
