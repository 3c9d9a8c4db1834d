#pragma once

#include <SDL.h>

#include "platform/sdl/sdl_kit.h"

// Starts a kit for a test. The test program starts and stops several kits in a row, and right
// after one has closed its connection the virtual X server now and then refuses the next one, so
// a refused start is tried again a few times.
inline int startKitForTest(SdlKit& kit, const WindowSettings& settings) {
  int result = kit.start(settings);
  for (int attempt = 1; attempt < 5 && result != 0; ++attempt) {
    SDL_Delay(200);
    result = kit.start(settings);
  }
  return result;
}
