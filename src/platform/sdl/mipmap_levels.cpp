/*
 * Shrinks a picture by averaging blocks of four pixels, channel by channel, into a tightly packed
 * result.
 */
#include "platform/sdl/mipmap_levels.h"

#include <algorithm>
#include <cstddef>

MipmapLevel halveLevel(const uint8_t* pixels, int width, int height, int pitch) {
  MipmapLevel level;
  // An odd side rounds down: width 5 gives 2, and the fifth column is not read.
  level.width = std::max(1, width / 2);
  level.height = std::max(1, height / 2);
  level.pixels.resize(static_cast<size_t>(level.width) * level.height * 4);
  uint8_t* out = level.pixels.data();
  for (int y = 0; y < level.height; ++y) {
    const uint8_t* upper = pixels + static_cast<size_t>(2 * y) * pitch;
    // The clamp matters at height 1, where both rows become row 0 and count twice.
    const uint8_t* lower = pixels + static_cast<size_t>(std::min(2 * y + 1, height - 1)) * pitch;
    for (int x = 0; x < level.width; ++x) {
      const size_t left = static_cast<size_t>(2 * x) * 4;
      const size_t right = static_cast<size_t>(std::min(2 * x + 1, width - 1)) * 4;
      // Adding 2 rounds to nearest: 0, 0, 1, 1 gives 4 / 4 = 1.
      for (size_t c = 0; c < 4; ++c, ++out)
        *out = static_cast<uint8_t>(
            (upper[left + c] + upper[right + c] + lower[left + c] + lower[right + c] + 2) / 4);
    }
  }
  return level;
}
