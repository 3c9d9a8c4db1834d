#pragma once

#include <cstdint>
#include <iterator>

#include "state/save_data.h"

// The window each screen mode of the settings opens.
struct WindowMode {
  int width;
  int height;
  bool fullScreen;
};

// Indexed by screenMode.
constexpr WindowMode WindowModes[] = {
    {1920, 1080, true},   // 0
    {1920, 1080, false},  // 1
    {1600, 900, false},   // 2
    {1366, 768, false},   // 3
    {1280, 720, false},   // 4
};
static_assert(std::size(WindowModes) == MaxScreenMode + 1, "one window mode per screen mode");
