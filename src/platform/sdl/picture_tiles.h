#pragma once

#include <cstdint>
#include <span>
#include <vector>

// What a square tile of a picture holds: nothing at all, only fully opaque pixels, or anything
// else. A software rasteriser spends most of a frame blending large pictures; knowing the tiles
// lets a draw leave out what is empty and copy what is opaque without blending.
enum class TileCoverage : uint8_t { Empty, Opaque, Mixed };

constexpr int TileSize = 64;

// The tiles of a picture, row by row from its top.
struct TileGrid {
  int width = 0;  // of the picture, in pixels
  int height = 0;
  int columns = 0;
  int rows = 0;
  std::vector<TileCoverage> tiles;
};

TileGrid makeTileGrid(int width, int height, TileCoverage coverage);
// Classifies RGBA pixels, top row first, rows pitch bytes apart.
TileGrid classifyTiles(const uint8_t* pixels, int width, int height, int pitch);
void fillTiles(TileGrid& grid, TileCoverage coverage);
// The smallest rectangle of whole tiles, clamped to the picture, outside which every tile is
// empty; false when every tile is.
bool drawnBounds(const TileGrid& grid, int* x1, int* y1, int* x2, int* y2);
// Records a draw over the rectangle in the picture's pixels. A tile the draw covers wholly with
// opaque pixels becomes opaque; any other tile it touches becomes mixed unless it is opaque
// already (drawing over opaque pixels, blended or not, leaves them opaque).
void markDrawn(TileGrid& grid, float x1, float y1, float x2, float y2, bool opaque);

// A rectangle of the destination, in whole pixels, whose pixels all sample tiles of one coverage
// (Empty or Opaque), or Mixed for everything else.
struct DrawSpan {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  TileCoverage coverage = TileCoverage::Mixed;
};

// Splits drawing the whole picture stretched over (x1, y1)-(x2, y2) into spans that cover every
// destination pixel once; empty spans need no drawing. linearFilter says whether a destination
// pixel reads the two nearest texels in each direction or only the one it falls on. Returns the
// number of spans written, or -1 when they do not fit or the rectangle is empty.
int splitDraw(const TileGrid& grid, int x1, int y1, int x2, int y2, bool linearFilter,
              std::span<DrawSpan> spans);
