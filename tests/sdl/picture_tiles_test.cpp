#include "platform/sdl/picture_tiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using enum TileCoverage;

// An RGBA picture whose alpha is given per pixel by a function of (x, y).
template <typename AlphaOf>
std::vector<uint8_t> pictureWithAlpha(int width, int height, AlphaOf alphaOf) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 200);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[(static_cast<size_t>(y) * width + x) * 4 + 3] = alphaOf(x, y);
  return pixels;
}

TEST(PictureTiles, ClassifiesEachTileByItsAlphaIncludingPartTilesAtTheEdges) {
  // Three columns and two rows of tiles, the last of each cut short by the picture's edge.
  const int width = 2 * TileSize + 5, height = TileSize + 7;
  const std::vector<uint8_t> pixels = pictureWithAlpha(width, height, [](int x, int y) -> uint8_t {
    if (y < TileSize) return x < TileSize ? 0 : x < 2 * TileSize ? 255 : 0;
    if (x < TileSize) return x == 3 && y == TileSize + 2 ? 1 : 0;  // one faint pixel
    return x < 2 * TileSize ? 254 : 255;
  });
  const TileGrid grid = classifyTiles(pixels.data(), width, height, width * 4);
  EXPECT_EQ(grid.columns, 3);
  EXPECT_EQ(grid.rows, 2);
  EXPECT_EQ(grid.tiles, (std::vector<TileCoverage>{Empty, Opaque, Empty, Mixed, Mixed, Opaque}));
}

TEST(PictureTiles, DrawnBoundsHoldEveryTileThatIsNotEmpty) {
  TileGrid grid = makeTileGrid(300, 100, TileCoverage::Empty);  // 5 × 2 tiles, the last ones cut
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  EXPECT_FALSE(drawnBounds(grid, &x1, &y1, &x2, &y2));
  markDrawn(grid, 70, 10, 80, 20, true);
  ASSERT_TRUE(drawnBounds(grid, &x1, &y1, &x2, &y2));
  EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({64, 0, 128, 64}));
  markDrawn(grid, 290, 90, 295, 95, false);
  ASSERT_TRUE(drawnBounds(grid, &x1, &y1, &x2, &y2));
  EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({64, 0, 300, 100}));
}

TEST(PictureTiles, DrawsMakeTilesOpaqueOnlyWhenCoveredWholeAndOpaqueTilesStaySo) {
  struct Case {
    const char* what;
    float x1, y1, x2, y2;
    bool opaque;
    std::vector<TileCoverage> expected;  // 2 × 2 tiles of a 100 × 100 screen
  };
  const Case cases[] = {
      {"opaque over the first tile exactly", 0, 0, 64, 64, true, {Opaque, Empty, Empty, Empty}},
      {"opaque over all but a pixel", 0, 0, 63, 64, true, {Mixed, Empty, Empty, Empty}},
      {"edge tiles end at the screen's edge",
       64,
       0,
       100,
       100,
       true,
       {Empty, Opaque, Empty, Opaque}},
      {"beyond the screen counts as covering",
       -10,
       -10,
       200,
       200,
       true,
       {Opaque, Opaque, Opaque, Opaque}},
      {"blended draws only mix", 0, 0, 100, 100, false, {Mixed, Mixed, Mixed, Mixed}},
      {"nothing drawn", 10, 10, 10, 50, true, {Empty, Empty, Empty, Empty}},
  };
  for (const Case& c : cases) {
    TileGrid grid = makeTileGrid(100, 100, Empty);
    markDrawn(grid, c.x1, c.y1, c.x2, c.y2, c.opaque);
    EXPECT_EQ(grid.tiles, c.expected) << c.what;
  }
  TileGrid grid = makeTileGrid(100, 100, Empty);
  markDrawn(grid, 0, 0, 64, 64, true);
  markDrawn(grid, 0, 0, 100, 100, false);
  EXPECT_EQ(grid.tiles, (std::vector<TileCoverage>{Opaque, Mixed, Mixed, Mixed}));
  fillTiles(grid, Empty);
  EXPECT_EQ(grid.tiles, (std::vector<TileCoverage>{Empty, Empty, Empty, Empty}));
}

// The texels a destination pixel reads along one axis, as the rasteriser samples them.
std::array<int, 2> texelsRead(int pixel, int size, int count, bool linearFilter) {
  const double at = (pixel + 0.5) * size / count;
  if (!linearFilter) return {static_cast<int>(at), static_cast<int>(at)};
  const int below = static_cast<int>(std::floor(at - 0.5));
  return {std::max(below, 0), std::min(below + 1, size - 1)};
}

// Every destination pixel lies in exactly one span, and a span that is not mixed reads only
// tiles of its own coverage, whatever the scale and filter.
TEST(PictureTiles, SpansCoverTheDestinationOnceAndOnlyPureSpansAreEmptyOrOpaque) {
  // The cab's shape: an opaque frame round an empty window with mixed tiles at its border.
  const int width = 640, height = 384;
  TileGrid grid = makeTileGrid(width, height, Opaque);
  for (int row = 1; row < 5; ++row)
    for (int column = 1; column < 9; ++column)
      grid.tiles[row * grid.columns + column] =
          row == 1 || row == 4 || column == 1 || column == 8 ? Mixed : Empty;

  struct Case {
    int width, height;
    bool linearFilter;
  };
  const Case cases[] = {{640, 384, false}, {455, 273, true}, {900, 500, true}, {320, 192, true}};
  std::array<DrawSpan, 512> spans;
  for (const Case& c : cases) {
    const int x1 = 7, y1 = 3;
    const int count = splitDraw(grid, x1, y1, x1 + c.width, y1 + c.height, c.linearFilter, spans);
    ASSERT_GT(count, 1) << c.width;
    std::vector<int> times(static_cast<size_t>(c.width) * c.height, 0);
    int emptyPixels = 0;
    for (int i = 0; i < count; ++i) {
      const DrawSpan& span = spans[i];
      for (int y = span.y1; y < span.y2; ++y) {
        for (int x = span.x1; x < span.x2; ++x) {
          ++times[static_cast<size_t>(y - y1) * c.width + (x - x1)];
          if (span.coverage == Mixed) continue;
          emptyPixels += span.coverage == Empty;
          for (int tx : texelsRead(x - x1, width, c.width, c.linearFilter))
            for (int ty : texelsRead(y - y1, height, c.height, c.linearFilter))
              ASSERT_EQ(grid.tiles[(ty / TileSize) * grid.columns + tx / TileSize], span.coverage)
                  << c.width << " at " << x << "," << y;
        }
      }
    }
    for (int t : times) ASSERT_EQ(t, 1) << c.width;
    // The empty tiles are a fifth of the picture; most of them are left out.
    EXPECT_GT(emptyPixels, c.width * c.height / 8) << c.width;
  }
}

TEST(PictureTiles, SplittingFailsWhenTheSpansDoNotFitOrNothingIsDrawn) {
  TileGrid grid = makeTileGrid(640, 64, Empty);
  for (int column = 0; column < grid.columns; column += 2) grid.tiles[column] = Opaque;
  std::array<DrawSpan, 4> few;
  EXPECT_EQ(splitDraw(grid, 0, 0, 640, 64, false, few), -1);
  std::array<DrawSpan, 64> enough;
  EXPECT_EQ(splitDraw(grid, 0, 0, 0, 64, false, enough), -1);
  EXPECT_GT(splitDraw(grid, 0, 0, 640, 64, false, enough), 0);
}

}  // namespace
