#pragma once

#include <memory>

#include "app/GlobalHotKey.h"

// The global key of the running windowing system: a key grab on the X11 root
// window under X11; elsewhere (Wayland, offscreen, a build without xcb) a
// GlobalHotKey that registers nothing.
std::unique_ptr<GlobalHotKey> CreateSystemHotKey();
