/*
 * Keeps a coarse map of which tiles of a picture are empty, opaque or mixed, and uses it to cut a
 * stretched draw into pieces to skip, copy or blend. A grid is filled from real pixels or with one
 * coverage, updated as draws land on the picture, then read to bound a clear or split a draw.
 * Mixed is the answer in doubt: it costs blending but keeps the picture right.
 */
#include "platform/sdl/picture_tiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

TileCoverage& tileAt(TileGrid& grid, int column, int row) {
  return grid.tiles[static_cast<size_t>(row) * grid.columns + column];
}

// The rectangle must hold at least one pixel: with none, allOpaque would stay true and the answer
// would be Opaque.
TileCoverage classifyTile(const uint8_t* pixels, int pitch, int x1, int y1, int x2, int y2) {
  bool anyDrawn = false;
  bool allOpaque = true;
  for (int y = y1; y < y2; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
    for (int x = x1; x < x2; ++x) {
      const uint8_t alpha = row[4 * x + 3];
      anyDrawn |= alpha != 0;
      allOpaque &= alpha == 255;
    }
  }
  if (allOpaque) return TileCoverage::Opaque;
  return anyDrawn ? TileCoverage::Mixed : TileCoverage::Empty;
}

// Destination pixels first..end (of count) whose samples all fall within texels a..b (of size):
// pixel i samples at (i + 0.5) × size / count. A linear filter also reads the neighbouring texel
// on the near side, and nothing lies beyond the picture's edges, which are clamped.
struct PixelRange {
  int first = 0;
  int end = 0;
};

// Solves the sampling formula for i at both ends; end is exclusive. Texels 64..128 of 256 drawn
// over 512 pixels with a linear filter give scale 0.5, first = ceil(128.52) = 129 and end =
// ceil(254.48) = 255. Pixel 128 samples at 64.25 and would still read texel 63.
PixelRange pureRange(int a, int b, int size, int count, bool linearFilter) {
  const double scale = static_cast<double>(size) / count;
  const double margin = linearFilter ? 0.5 : 0.0;
  // Interpolated texture coordinates are not exact; keep well clear of the boundary.
  constexpr double Slack = 0.01;
  int first = 0;
  int end = count;
  if (a > 0) first = static_cast<int>(std::ceil((a + margin + Slack) / scale - 0.5));
  if (b < size) end = static_cast<int>(std::ceil((b - margin - Slack) / scale - 0.5));
  first = std::clamp(first, 0, count);
  // When no pixel lies purely inside, end could fall below first; the clamp turns that into an
  // empty range.
  return {first, std::clamp(end, first, count)};
}

bool sameRow(const TileGrid& grid, int row, int other) {
  const TileCoverage* tiles = grid.tiles.data();
  return std::memcmp(tiles + static_cast<size_t>(row) * grid.columns,
                     tiles + static_cast<size_t>(other) * grid.columns,
                     static_cast<size_t>(grid.columns) * sizeof(TileCoverage)) == 0;
}

}  // namespace

TileGrid makeTileGrid(int width, int height, TileCoverage coverage) {
  TileGrid grid;
  grid.width = std::max(width, 0);
  grid.height = std::max(height, 0);
  // Rounds up: a width of 100 gives 163 / 64 = 2 columns, the last only 36 pixels wide.
  grid.columns = (grid.width + TileSize - 1) / TileSize;
  grid.rows = (grid.height + TileSize - 1) / TileSize;
  grid.tiles.assign(static_cast<size_t>(grid.columns) * grid.rows, coverage);
  return grid;
}

TileGrid classifyTiles(const uint8_t* pixels, int width, int height, int pitch) {
  TileGrid grid = makeTileGrid(width, height, TileCoverage::Mixed);
  for (int row = 0; row < grid.rows; ++row)
    for (int column = 0; column < grid.columns; ++column)
      tileAt(grid, column, row) = classifyTile(pixels, pitch, column * TileSize, row * TileSize,
                                               std::min((column + 1) * TileSize, width),
                                               std::min((row + 1) * TileSize, height));
  return grid;
}

void fillTiles(TileGrid& grid, TileCoverage coverage) {
  std::fill(grid.tiles.begin(), grid.tiles.end(), coverage);
}

// The bounds start inverted and grow with each tile that is not empty. On false the outputs are
// left as they were.
bool drawnBounds(const TileGrid& grid, int* x1, int* y1, int* x2, int* y2) {
  int firstColumn = grid.columns, endColumn = 0, firstRow = grid.rows, endRow = 0;
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      if (grid.tiles[static_cast<size_t>(row) * grid.columns + column] == TileCoverage::Empty)
        continue;
      firstColumn = std::min(firstColumn, column);
      endColumn = std::max(endColumn, column + 1);
      firstRow = std::min(firstRow, row);
      endRow = row + 1;
    }
  }
  if (endRow == 0) return false;
  *x1 = firstColumn * TileSize;
  *y1 = firstRow * TileSize;
  *x2 = std::min(endColumn * TileSize, grid.width);
  *y2 = std::min(endRow * TileSize, grid.height);
  return true;
}

void markDrawn(TileGrid& grid, float x1, float y1, float x2, float y2, bool opaque) {
  // Written as negations so that a NaN coordinate is rejected along with an empty rectangle.
  if (!(x2 > x1) || !(y2 > y1)) return;
  const int firstColumn = std::max(static_cast<int>(std::floor(x1 / TileSize)), 0);
  const int endColumn = std::min(static_cast<int>(std::ceil(x2 / TileSize)), grid.columns);
  const int firstRow = std::max(static_cast<int>(std::floor(y1 / TileSize)), 0);
  const int endRow = std::min(static_cast<int>(std::ceil(y2 / TileSize)), grid.rows);
  for (int row = firstRow; row < endRow; ++row) {
    // Edge tiles are cut off by the picture: with a height of 100, the second row is covered once
    // y2 reaches 100, not 128.
    const bool rowCovered =
        row * TileSize >= y1 && std::min((row + 1) * TileSize, grid.height) <= y2;
    for (int column = firstColumn; column < endColumn; ++column) {
      TileCoverage& tile = tileAt(grid, column, row);
      if (tile == TileCoverage::Opaque) continue;
      const bool covered = rowCovered && column * TileSize >= x1 &&
                           std::min((column + 1) * TileSize, grid.width) <= x2;
      tile = opaque && covered ? TileCoverage::Opaque : TileCoverage::Mixed;
    }
  }
}

// Walks bands of equal rows, and runs of equal tiles within each. Two tiles, Empty then Opaque,
// drawn 128 pixels wide at their own size give 0..64 and 64..128 with a nearest filter; a linear
// one gives Empty 0..63, Mixed 63..65 and Opaque 65..128.
int splitDraw(const TileGrid& grid, int x1, int y1, int x2, int y2, bool linearFilter,
              std::span<DrawSpan> spans) {
  const int width = x2 - x1;
  const int height = y2 - y1;
  if (width <= 0 || height <= 0 || grid.columns == 0 || grid.rows == 0) return -1;
  size_t count = 0;
  bool fits = true;
  // Takes offsets within the destination and drops empty rectangles, so callers may emit gaps
  // unchecked. Once the buffer is full it only notes the failure; the spans already written then
  // do not cover the draw.
  auto emit = [&](int left, int top, int right, int bottom, TileCoverage coverage) {
    if (right <= left || bottom <= top) return;
    if (count == spans.size()) {
      fits = false;
      return;
    }
    spans[count++] = {x1 + left, y1 + top, x1 + right, y1 + bottom, coverage};
  };

  int coveredRows = 0;  // destination rows above this are in spans already
  for (int row = 0; row < grid.rows;) {
    // Rows of tiles alike are one band, so that no seam is drawn between them.
    int bandEnd = row + 1;
    while (bandEnd < grid.rows && sameRow(grid, row, bandEnd)) ++bandEnd;
    const PixelRange rows = pureRange(row * TileSize, std::min(bandEnd * TileSize, grid.height),
                                      grid.height, height, linearFilter);
    // A band too thin to own a whole destination row leaves coveredRows alone, so a later Mixed
    // span takes in its rows.
    if (rows.end > rows.first) {
      emit(0, coveredRows, width, rows.first, TileCoverage::Mixed);
      int coveredColumns = 0;
      for (int column = 0; column < grid.columns;) {
        const TileCoverage coverage = grid.tiles[static_cast<size_t>(row) * grid.columns + column];
        int runEnd = column + 1;
        while (runEnd < grid.columns &&
               grid.tiles[static_cast<size_t>(row) * grid.columns + runEnd] == coverage)
          ++runEnd;
        // A mixed run emits nothing itself: the gap before the next pure run, or the one closing
        // the band, covers it together with the seams.
        if (coverage != TileCoverage::Mixed) {
          const PixelRange columns =
              pureRange(column * TileSize, std::min(runEnd * TileSize, grid.width), grid.width,
                        width, linearFilter);
          if (columns.end > columns.first) {
            emit(coveredColumns, rows.first, columns.first, rows.end, TileCoverage::Mixed);
            emit(columns.first, rows.first, columns.end, rows.end, coverage);
            coveredColumns = columns.end;
          }
        }
        column = runEnd;
      }
      emit(coveredColumns, rows.first, width, rows.end, TileCoverage::Mixed);
      coveredRows = rows.end;
    }
    row = bandEnd;
  }
  emit(0, coveredRows, width, height, TileCoverage::Mixed);
  return fits ? static_cast<int>(count) : -1;
}
