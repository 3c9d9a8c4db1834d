/*
 * Checks halveLevel, which makes the next smaller mipmap level, on small pictures whose results
 * can be worked out by hand. Grey pictures are built with or without padding after each row,
 * halved, and turned back into one number per pixel; a last case uses different channels.
 */
#include "platform/sdl/mipmap_levels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every channel of a pixel the same value, so that a level can be written down as one number per
// pixel.
std::vector<uint8_t> greyPicture(const std::vector<uint8_t>& values, int pitchPixels, int width) {
  std::vector<uint8_t> pixels;
  for (size_t i = 0; i < values.size(); ++i) {
    for (int c = 0; c < 4; ++c) pixels.push_back(values[i]);
    // Padding after each row's last pixel, which the level must not read.
    if (static_cast<int>(i % width) == width - 1)
      for (int pad = width; pad < pitchPixels; ++pad)
        for (int c = 0; c < 4; ++c) pixels.push_back(255);
  }
  return pixels;
}

// Also checks that the other three channels equal the first, so a mix-up between channels cannot
// hide behind the single number.
std::vector<uint8_t> greyValues(const MipmapLevel& level) {
  std::vector<uint8_t> values;
  for (size_t i = 0; i < level.pixels.size(); i += 4) {
    for (size_t c = 1; c < 4; ++c) EXPECT_EQ(level.pixels[i + c], level.pixels[i]);
    values.push_back(level.pixels[i]);
  }
  return values;
}

// Halves round up: 0, 0, 1, 1 has mean 0.5 and gives 1, while 61 / 4 = 15.25 gives 15. A side of
// one pixel stays one, and only the other side is halved.
TEST(MipmapLevels, EachPixelIsTheRoundedMeanOfWhatItCovers) {
  struct Case {
    const char* what;
    int width, height;
    std::vector<uint8_t> picture;
    int levelWidth, levelHeight;
    std::vector<uint8_t> level;
  };
  const Case cases[] = {
      {"two by two", 2, 2, {0, 10, 20, 31}, 1, 1, {15}},
      {"rounding down", 2, 2, {0, 0, 0, 1}, 1, 1, {0}},
      {"rounding up", 2, 2, {0, 0, 1, 1}, 1, 1, {1}},
      {"four by two", 4, 2, {0, 4, 100, 100, 8, 12, 200, 200}, 2, 1, {6, 150}},
      {"one row", 4, 1, {10, 20, 30, 50}, 2, 1, {15, 40}},
      {"one column", 1, 4, {10, 20, 30, 50}, 1, 2, {15, 40}},
      {"one pixel", 1, 1, {77}, 1, 1, {77}},
      {"odd sides drop the last row and column",
       3,
       3,
       {0, 4, 255, 8, 12, 255, 255, 255, 255},
       1,
       1,
       {6}},
      {"full scale", 2, 2, {255, 255, 255, 255}, 1, 1, {255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The second pitch adds three padding pixels of 255 to each row, which would raise the means
    // if they were read. halveLevel takes the pitch in bytes, hence the 4.
    for (int pitchPixels : {c.width, c.width + 3}) {
      const std::vector<uint8_t> picture = greyPicture(c.picture, pitchPixels, c.width);
      const MipmapLevel level = halveLevel(picture.data(), c.width, c.height, pitchPixels * 4);
      EXPECT_EQ(level.width, c.levelWidth);
      EXPECT_EQ(level.height, c.levelHeight);
      EXPECT_EQ(greyValues(level), c.level);
    }
  }
}

// Red and green are 255 / 4 = 63.75, so 64, and alpha is 510 / 4 = 127.5, so 128. Colours are not
// weighted by alpha.
TEST(MipmapLevels, ChannelsAreAveragedApart) {
  const std::vector<uint8_t> picture = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0};
  const MipmapLevel level = halveLevel(picture.data(), 2, 2, 8);
  EXPECT_EQ(level.pixels, (std::vector<uint8_t>{64, 64, 0, 128}));
}

}  // namespace
