// The Assets tree that the asset tool writes at build time: every file the game loads is there
// and loads, pictures hold their sprites where the game reads them, segment models fit together,
// loops join, and the tool's output does not change from run to run.

#include <cairo.h>
#include <ebur128.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "layouts/asset_manifest.h"
#include "layouts/cab_sheet.h"
#include "layouts/menu_sheet.h"
#include "layouts/result_sheet.h"
#include "layouts/settings_sheet.h"
#include "layouts/sun_light.h"
#include "layouts/title_sheet.h"
#include "layouts/tutorial_sheet.h"
#include "platform/material_light.h"
#include "platform/model_file.h"
#include "platform/sound_data.h"
#include "spectrum.h"
#include "test_support.h"

namespace {

const std::string AssetsDir = VELMAROD_ASSETS_DIR;
const std::string IconsDir = VELMAROD_ICONS_DIR;

std::string assetPath(const std::string& relative) {
  return AssetsDir + "/" + relative;
}

// A PNG read into premultiplied ARGB pixels.
struct Pixels {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
  std::vector<uint32_t> argb;
  int alpha(int x, int y) const { return hasAlpha ? argb[y * width + x] >> 24 : 255; }
};

std::optional<Pixels> readPng(const std::string& path) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return std::nullopt;
  }
  Pixels pixels;
  pixels.width = cairo_image_surface_get_width(surface);
  pixels.height = cairo_image_surface_get_height(surface);
  pixels.hasAlpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
  int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  pixels.argb.resize(static_cast<size_t>(pixels.width) * pixels.height);
  for (int y = 0; y < pixels.height; ++y)
    std::copy_n(reinterpret_cast<const uint32_t*>(data + y * stride), pixels.width,
                pixels.argb.begin() + static_cast<ptrdiff_t>(y) * pixels.width);
  cairo_surface_destroy(surface);
  return pixels;
}

std::optional<Pixels> readPicture(const std::string& relative) {
  return readPng(assetPath(relative));
}

std::optional<Mesh> readModel(const std::string& relative, std::string* error) {
  std::vector<unsigned char> bytes = readBytes(assetPath(relative));
  std::string text(bytes.begin(), bytes.end());
  return parseModelFile(text, relative, error);
}

struct Extent {
  float min[3] = {1e9f, 1e9f, 1e9f};
  float max[3] = {-1e9f, -1e9f, -1e9f};
};

Extent extentOf(const Mesh& mesh) {
  Extent e;
  for (const MeshBatch& batch : mesh.batches)
    for (const MeshVertex& v : batch.vertices)
      for (int k = 0; k < 3; ++k) {
        e.min[k] = std::min(e.min[k], v.position[k]);
        e.max[k] = std::max(e.max[k], v.position[k]);
      }
  return e;
}

TEST(Assets, EveryFileTheGameLoadsIsThereAndLoads) {
  for (const AssetFile& file : AssetFiles) {
    const std::string relative = assetsRelativePath(file);
    switch (file.kind) {
      case AssetKind::Picture:
        EXPECT_TRUE(readPicture(relative)) << relative;
        break;
      case AssetKind::Model: {
        std::string error;
        std::optional<Mesh> mesh = readModel(relative, &error);
        ASSERT_TRUE(mesh) << relative << ": " << error;
        EXPECT_FALSE(mesh->batches.empty()) << relative;
        for (const MeshMaterial& material : mesh->materials) {
          if (material.texturePath.empty()) continue;
          EXPECT_TRUE(readPicture(material.texturePath)) << relative << " " << material.texturePath;
        }
        break;
      }
      case AssetKind::Sound: {
        std::optional<SoundData> data = loadSoundFile(assetPath(relative));
        ASSERT_TRUE(data) << relative;
        // Audible but never clipped: the quietest, the cab's ambience, peaks about 30 dB down.
        float peak = 0;
        for (float s : data->samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.01f) << relative;
        EXPECT_LT(peak, 0.99f) << relative;
        break;
      }
    }
  }
}

TEST(Assets, PicturesHaveTheirSizesAndOpaquePicturesHaveNoAlpha) {
  for (const AssetFile& file : AssetFiles) {
    if (file.kind != AssetKind::Picture || file.width == 0) continue;
    const std::string relative = assetsRelativePath(file);
    std::optional<Pixels> p = readPicture(relative);
    ASSERT_TRUE(p) << relative;
    EXPECT_EQ(p->width, file.width) << relative;
    EXPECT_EQ(p->height, file.height) << relative;
  }
  // Drawn stretched, but made at the logical size all the same.
  std::optional<Pixels> inspection = readPicture(assetsRelativePath(Asset::InspectionPicture));
  ASSERT_TRUE(inspection);
  EXPECT_EQ(std::tie(inspection->width, inspection->height), std::tuple(1920, 1080));

  for (const AssetFile& file :
       {Asset::TitlePicture, Asset::MenuPicture, Asset::SettingsPicture, Asset::InspectionPicture,
        Asset::Logo, Asset::StationBoard1, Asset::StationBoard2, Asset::StationBoard3}) {
    std::optional<Pixels> p = readPicture(assetsRelativePath(file));
    ASSERT_TRUE(p) << file.path;
    EXPECT_FALSE(p->hasAlpha) << file.path;
  }
  // The cab's station plates must fit between their places on the desk.
  for (const AssetFile& plate : {Asset::DeparturePlate1, Asset::DeparturePlate2,
                                 Asset::ArrivalPlate2, Asset::ArrivalPlate3}) {
    EXPECT_LE(plate.width, 180) << plate.path;
    EXPECT_LE(plate.height, 50) << plate.path;
  }
}

struct Region {
  int x, y, w, h;
};

// Share of a region's pixels that are at least half opaque.
double coverage(const Pixels& p, Region r) {
  int visible = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) visible += p.alpha(x, y) >= 128;
  return static_cast<double>(visible) / (r.w * r.h);
}

void expectRegionsVisible(const char* file, const std::vector<Region>& regions) {
  std::optional<Pixels> p = readPicture(file);
  ASSERT_TRUE(p) << file;
  for (const Region& r : regions) {
    SCOPED_TRACE(std::string(file) + " at " + std::to_string(r.x) + "," + std::to_string(r.y));
    ASSERT_LE(r.x + r.w, p->width);
    ASSERT_LE(r.y + r.h, p->height);
    EXPECT_GT(coverage(*p, r), 0.02);
  }
}

Region sheetPiece(const Sprite& sprite) {
  return {sprite.sourceX, sprite.sourceY, sprite.width, sprite.height};
}

// The sheet pieces of every sprite of the given layout tables.
std::vector<Region> sheetPieces(std::initializer_list<std::span<const Sprite>> tables) {
  std::vector<Region> pieces;
  for (std::span<const Sprite> table : tables)
    for (const Sprite& sprite : table) pieces.push_back(sheetPiece(sprite));
  return pieces;
}

std::vector<Region> digitPieces(const DigitRow& row) {
  std::vector<Region> pieces;
  for (int d = 0; d < 10; ++d) pieces.push_back(sheetPiece(digitSprite(row, d, 0, 0)));
  return pieces;
}

constexpr Sprite PilotLamps[] = {LeftAtsLamp,  PantographLamp, EmergencyBrakeLamp,
                                 RightAtsLamp, BrakeLamp,      PowerLamp};

TEST(Assets, EverySpriteRectangleHoldsVisiblePixels) {
  expectRegionsVisible("Image/TitleMap.png", sheetPieces({TitlePromptStrips}));
  expectRegionsVisible("Image/MenuMap.png", sheetPieces({MenuHighlights}));

  // The volume's short words leave most of their wide pieces clear: the values' own test finds
  // their letters.
  expectRegionsVisible("Image/SettingsMap.png",
                       sheetPieces({std::span(&SettingsHeader, 1), SettingsRowFrames,
                                    SettingsCursorFrames, SettingsRowInsides, SettingsLabels,
                                    ScreenModeValues, ControlTypeValues, SettingsHelpLines}));

  std::vector<Region> cab = sheetPieces(
      {std::span(&DistanceMinus, 1), std::span(&SpeedometerHub, 1), std::span(&PressureHub, 1),
       std::span(&DoorClosedLamp, 1), std::span(&PausePanel, 1), PauseCursors, PauseHints,
       BrakeNotchPlates, PowerNotchPlates, PilotLamps});
  for (const DigitRow& row : {ClockDigits, ArrivalDigits, ArrivalSecondsDigits, DistanceDigits}) {
    std::vector<Region> digits = digitPieces(row);
    cab.insert(cab.end(), digits.begin(), digits.end());
  }
  cab.push_back({PressureNeedle.sourceX, PressureNeedle.sourceY, PressureNeedle.width,
                 PressureNeedle.height});
  expectRegionsVisible("Image/GameMap.png", cab);

  std::vector<Region> tutorial = {sheetPiece(TutorialPanel)};
  for (const TutorialLine& line : TutorialLines) tutorial.push_back(sheetPiece(line.strip));
  expectRegionsVisible("Image/TutorialMap.png", tutorial);

  // Only the panel's top rows come on the screen: the rest lies below its bottom edge.
  Sprite seenPanel = ScorePanel;
  seenPanel.height = 1080 - ScorePanel.y;
  expectRegionsVisible(
      "Image/ResultMap.png",
      sheetPieces({std::span(&ResultBanner, 1), std::span(&ResultArrow, 1),
                   std::span(&seenPanel, 1), PositionLabels, TimeLabels, ResultPrompts}));
}

// The guide's lines are drawn at 1920 wide and shown at 0.71 of that in a 1366 x 768 window: each
// must keep inside its own strip and stay tall enough to read there.
TEST(Assets, TutorialMessagesKeepToTheirStripsAndStayReadableInTheSmallestWindow) {
  std::optional<Pixels> p = readPicture("Image/TutorialMap.png");
  ASSERT_TRUE(p);
  ASSERT_EQ(p->width, TutorialSheetWidth);
  ASSERT_EQ(p->height, TutorialSheetHeight);
  constexpr int SmallestTextHeight = 22;  // rows of capitals: 16 on the smallest window
  constexpr int SideMargin = 20;
  for (const TutorialLine& line : TutorialLines) {
    const Sprite& strip = line.strip;
    SCOPED_TRACE("strip at sheet y " + std::to_string(strip.sourceY));
    int top = strip.height, bottom = -1, left = strip.width, right = -1;
    for (int y = 0; y < strip.height; ++y)
      for (int x = 0; x < strip.width; ++x)
        if (p->alpha(strip.sourceX + x, strip.sourceY + y) >= 128) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
          left = std::min(left, x);
          right = std::max(right, x);
        }
    ASSERT_GE(bottom, 0) << "an empty strip";
    EXPECT_GT(top, 0);
    EXPECT_LT(bottom, strip.height - 1);
    EXPECT_GE(bottom - top + 1, SmallestTextHeight);
    EXPECT_GE(left, SideMargin);
    EXPECT_LT(right, strip.width - SideMargin);
  }
  // The panel is solid where the lines stand, so a message laid over another hides it.
  const Sprite& panel = TutorialPanel;
  for (int y = panel.sourceY + 20; y < panel.sourceY + panel.height - 20; y += 10)
    for (int x = panel.sourceX + 20; x < panel.sourceX + panel.width - 20; x += 10)
      ASSERT_EQ(p->alpha(x, y), 255) << x << "," << y;
}

TEST(Assets, PressureNeedleTurnsAboutItsPivot) {
  std::optional<Pixels> sheet = readPicture("Image/GameMap.png");
  ASSERT_TRUE(sheet);
  const TurnedPiece& needle = PressureNeedle;
  int pivotX = needle.sourceX + needle.pivotX, pivotY = needle.sourceY + needle.pivotY;
  // The pivot lies on the needle, and its tip points up.
  EXPECT_GE(sheet->alpha(pivotX, pivotY), 200);
  EXPECT_GE(sheet->alpha(pivotX, needle.sourceY + 12), 128);
  EXPECT_EQ(sheet->alpha(needle.sourceX + 2, needle.sourceY + 10), 0);
  // Behind the pivot only the round counterweight, centred on it: nothing of the needle may
  // swing out beyond the hub's reach over the dial's lettering as it turns.
  for (int y = pivotY + 1; y < needle.sourceY + needle.height; ++y)
    for (int x = needle.sourceX; x < needle.sourceX + needle.width; ++x)
      if (sheet->alpha(x, y) > 0) {
        EXPECT_LE(std::hypot(x - pivotX, y - pivotY), 17) << x << "," << y;
      }
}

TEST(Assets, CabWindscreenIsClearAndItsReadoutsAreSolid) {
  std::optional<Pixels> cab = readPicture("Image/Cab.png");
  ASSERT_TRUE(cab);
  for (int y = 90; y < 640; y += 3)
    for (int x = 200; x < 1700; x += 3) ASSERT_EQ(cab->alpha(x, y), 0) << x << "," << y;
  // Every place the cab display draws into has a solid background under it.
  const Region solid[] = {{1560, 722, 238, 42}, {1539, 795, 143, 32},  {1680, 895, 80, 32},
                          {1396, 982, 90, 40},  {428, 783, 104, 42},   {1346, 850, 170, 40},
                          {1534, 840, 170, 40}, {1058, 828, 130, 115}, {814, 864, 36, 36}};
  for (const Region& r : solid) EXPECT_DOUBLE_EQ(coverage(*cab, r), 1.0) << r.x << "," << r.y;
}

// The world is drawn only into the windscreen opening, so the desk must hide every other pixel.
TEST(Assets, CabIsSolidEverywhereOutsideTheWindscreen) {
  std::optional<Pixels> cab = readPicture("Image/Cab.png");
  ASSERT_TRUE(cab);
  int seeThrough = 0;
  for (int y = 0; y < cab->height; ++y)
    for (int x = 0; x < cab->width; ++x) {
      const bool inOpening =
          x >= WindscreenX1 && x < WindscreenX2 && y >= WindscreenY1 && y < WindscreenY2;
      if (!inOpening && cab->alpha(x, y) != 255 && seeThrough++ < 5) ADD_FAILURE() << x << "," << y;
    }
  EXPECT_EQ(seeThrough, 0);
}

// The box round the pixels of a region that pass a test, relative to the region; right < left
// when none do.
struct Ink {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
template <typename Test>
Ink inkIn(Region r, Test inked) {
  Ink ink;
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x)
      if (inked(r.x + x, r.y + y)) {
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x);
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

// The three rows' values are one type at one size: their letters' tops line up within their
// pieces, whatever the value.
TEST(Assets, SettingsValuesShareOneTypeAndSize) {
  std::optional<Pixels> p = readPicture("Image/SettingsMap.png");
  ASSERT_TRUE(p);
  auto opaque = [&](int x, int y) { return p->alpha(x, y) >= 128; };
  const int capitalTop = inkIn(sheetPiece(ScreenModeValues[0]), opaque).top;
  for (const std::span<const Sprite> values :
       {std::span<const Sprite>(ScreenModeValues), std::span<const Sprite>(VolumeValues),
        std::span<const Sprite>(ControlTypeValues)})
    for (const Sprite& value : values) {
      const Ink ink = inkIn(sheetPiece(value), opaque);
      EXPECT_NEAR(ink.top, capitalTop, 1) << "the value at sheet y " << value.sourceY;
      EXPECT_GT(ink.left, 0) << "the value at sheet y " << value.sourceY;
      EXPECT_LT(ink.right, value.width - 1) << "the value at sheet y " << value.sourceY;
    }
}

// The pause menu's captions lie on the panel where the highlight lands; the highlight's frame and
// pointer keep clear of every letter.
TEST(Assets, PauseHighlightFramesItsCaptionWithAClearMargin) {
  std::optional<Pixels> p = readPicture("Image/GameMap.png");
  ASSERT_TRUE(p);
  constexpr int Margin = 12;
  auto white = [&](int x, int y) {
    const uint32_t c = p->argb[y * p->width + x];
    return (c >> 16 & 255) > 200 && (c >> 8 & 255) > 200 && (c & 255) > 200;
  };
  for (const Sprite& cursor : PauseCursors) {
    SCOPED_TRACE("the entry at y " + std::to_string(cursor.y));
    const Ink caption =
        inkIn({PausePanel.sourceX + cursor.x - PausePanel.x,
               PausePanel.sourceY + cursor.y - PausePanel.y, cursor.width, cursor.height},
              white);
    ASSERT_GE(caption.right, caption.left) << "no caption";
    int nearest = cursor.width;
    for (int y = 0; y < cursor.height; ++y)
      for (int x = 0; x < cursor.width; ++x) {
        if (p->alpha(cursor.sourceX + x, cursor.sourceY + y) < 128) continue;
        const int across = std::max({0, caption.left - x, x - caption.right});
        const int down = std::max({0, caption.top - y, y - caption.bottom});
        nearest = std::min(nearest, std::max(across, down));
      }
    EXPECT_GE(nearest, Margin);
  }
}

// Only the score card's top rows come on the screen: it stands as far from the screen's bottom
// edge as from its top.
TEST(Assets, ScoreCardHasEvenMarginsAboveAndBelow) {
  std::optional<Pixels> p = readPicture("Image/ResultMap.png");
  ASSERT_TRUE(p);
  const int seenRows = 1080 - ScorePanel.y;
  const Ink card =
      inkIn({ScorePanel.sourceX + ScorePanel.width / 2, ScorePanel.sourceY, 1, seenRows},
            [&](int x, int y) { return p->alpha(x, y) >= 250; });
  ASSERT_GE(card.bottom, card.top) << "no card";
  const int above = ScorePanel.y + card.top, below = seenRows - 1 - card.bottom;
  EXPECT_NEAR(above, below, 1);
  EXPECT_GE(below, 30);
}

// Each lit pilot lamp lands centred on its unlit lamp: its lens fills the lamp, and its glow fades
// out inside the piece.
TEST(Assets, LitPilotLampsLieOverTheirLampsOnTheDesk) {
  std::optional<Pixels> cab = readPicture("Image/Cab.png");
  std::optional<Pixels> sheet = readPicture("Image/GameMap.png");
  ASSERT_TRUE(cab && sheet);
  auto red = [&](const Pixels& p, int x, int y) { return p.argb[y * p.width + x] >> 16 & 255; };
  for (const Sprite& lit : PilotLamps) {
    SCOPED_TRACE("the lamp at " + std::to_string(lit.x) + "," + std::to_string(lit.y));
    const int g = PilotLampGlow, midY = g + PilotLampHeight / 2;
    // On the desk: the lamp's dark bezel inside its edges, the lighter console just outside.
    EXPECT_LT(red(*cab, lit.x + g, lit.y + midY), 22);
    EXPECT_LT(red(*cab, lit.x + g + PilotLampWidth - 1, lit.y + midY), 22);
    EXPECT_GT(red(*cab, lit.x + g - 3, lit.y + midY), 22);
    EXPECT_GT(red(*cab, lit.x + g + PilotLampWidth + 2, lit.y + midY), 22);
    // On the sheet: solid over the whole lamp but its rounded corners, clear at the piece's edge.
    const Region lamp = {lit.sourceX + g, lit.sourceY + g + 8, PilotLampWidth,
                         PilotLampHeight - 16};
    EXPECT_DOUBLE_EQ(coverage(*sheet, lamp), 1.0);
    EXPECT_GT(sheet->alpha(lit.sourceX + g - 2, lit.sourceY + midY), 0) << "no glow";
    for (int x = 0; x < lit.width; ++x)
      for (int y : {0, lit.height - 1})
        EXPECT_EQ(sheet->alpha(lit.sourceX + x, lit.sourceY + y), 0) << x << "," << y;
    for (int y = 0; y < lit.height; ++y)
      for (int x : {0, lit.width - 1})
        EXPECT_EQ(sheet->alpha(lit.sourceX + x, lit.sourceY + y), 0) << x << "," << y;
  }
}

struct SegmentModel {
  const char* file;
  double halfWidthLimit;
  double longestEnd;  // platform slices reach a little into the next to close gaps on curves
};

TEST(Assets, TrackSlicesSpanOneMetreAndReachTheGround) {
  const SegmentModel slices[] = {{"Model/Rail.mqo", 2.2, 1},
                                 {"Model/Rail_WallL.mqo", 2.2, 1},
                                 {"Model/Rail_WallR.mqo", 2.2, 1},
                                 {"Model/Rail_WallLR.mqo", 2.2, 1},
                                 {"Model/Platform_01.mqo", 100, 1.1},
                                 {"Model/Platform_02_High.mqo", 100, 1.1},
                                 {"Model/Platform_02_Low.mqo", 100, 1.1},
                                 {"Model/Platform_03_High.mqo", 100, 1.1},
                                 {"Model/Platform_03_Low.mqo", 100, 1.1}};
  for (const SegmentModel& slice : slices) {
    std::string error;
    std::optional<Mesh> mesh = readModel(slice.file, &error);
    ASSERT_TRUE(mesh) << slice.file << ": " << error;
    Extent e = extentOf(*mesh);
    EXPECT_FLOAT_EQ(e.min[2], 0) << slice.file;
    EXPECT_GE(e.max[2], 1) << slice.file;
    EXPECT_LE(e.max[2], slice.longestEnd) << slice.file;
    EXPECT_FLOAT_EQ(e.min[1], -8) << slice.file;
    EXPECT_LE(std::max(-e.min[0], e.max[0]), slice.halfWidthLimit) << slice.file;
  }
}

// Heights of the faces of one material that run the slice's whole length above the track's
// centre line.
std::vector<float> wireHeights(const Mesh& mesh) {
  std::vector<float> heights;
  for (const MeshBatch& batch : mesh.batches) {
    if (batch.material < 0 || mesh.materials[batch.material].colour[0] > 0.3f) continue;
    for (size_t i = 0; i + 2 < batch.vertices.size(); i += 3) {
      float lowZ = 1e9f, highZ = -1e9f, maxX = 0;
      for (size_t k = i; k < i + 3; ++k) {
        lowZ = std::min(lowZ, batch.vertices[k].position[2]);
        highZ = std::max(highZ, batch.vertices[k].position[2]);
        maxX = std::max(maxX, std::fabs(batch.vertices[k].position[0]));
      }
      float meanY = (batch.vertices[i].position[1] + batch.vertices[i + 1].position[1] +
                     batch.vertices[i + 2].position[1]) /
                    3;
      if (lowZ == 0 && highZ == 1 && maxX < 0.05f) {
        // Its sheets are seen from below and from either side.
        EXPECT_TRUE(mesh.materials[batch.material].bothSides);
        heights.push_back(meanY);
      }
    }
  }
  // Faces of one wire lie within a few centimetres of each other.
  std::sort(heights.begin(), heights.end());
  heights.erase(
      std::unique(heights.begin(), heights.end(), [](float a, float b) { return b - a < 0.05f; }),
      heights.end());
  return heights;
}

TEST(Assets, EveryTrackSliceCarriesTheOverheadWireAtOneHeight) {
  std::vector<float> expected;
  for (const char* file : {"Model/Rail.mqo", "Model/Rail_WallL.mqo", "Model/Rail_WallR.mqo",
                           "Model/Rail_WallLR.mqo"}) {
    std::string error;
    std::optional<Mesh> mesh = readModel(file, &error);
    ASSERT_TRUE(mesh) << file << ": " << error;
    std::vector<float> heights = wireHeights(*mesh);
    // Contact wire and messenger, well above the driver's eye 1.6 m over the slice's origin.
    ASSERT_EQ(heights.size(), 2u) << file;
    EXPECT_GT(heights.front(), 3.5f) << file;
    if (expected.empty()) expected = heights;
    for (size_t i = 0; i < heights.size(); ++i) EXPECT_NEAR(heights[i], expected[i], 0.001) << file;
  }
  // The mast only holds the wire: nothing of it reaches along the track beyond its own metre.
  std::string error;
  std::optional<Mesh> pole = readModel("Model/Pole.mqo", &error);
  ASSERT_TRUE(pole) << error;
  Extent e = extentOf(*pole);
  EXPECT_GE(e.min[2], 0);
  EXPECT_LE(e.max[2], 1);
  EXPECT_GE(e.max[0], 0) << "the arm reaches over the track";
}

// Every platform slice the courses lay, with and without a canopy.
constexpr const char* PlatformModels[] = {"Model/Platform_01.mqo", "Model/Platform_02_High.mqo",
                                          "Model/Platform_02_Low.mqo", "Model/Platform_03_High.mqo",
                                          "Model/Platform_03_Low.mqo"};

TEST(Assets, PlatformSlicesHaveNothingStandingAtOnePlaceAlongThem) {
  for (const char* file : PlatformModels) {
    std::string error;
    std::optional<Mesh> mesh = readModel(file, &error);
    ASSERT_TRUE(mesh) << file << ": " << error;
    float end = extentOf(*mesh).max[2];
    // Every corner lies on one of the slice's two ends: posts or benches would need others.
    for (const MeshBatch& batch : mesh->batches)
      for (const MeshVertex& v : batch.vertices)
        ASSERT_TRUE(v.position[2] == 0 || v.position[2] == end)
            << file << " has a corner at z " << v.position[2];
  }
}

TEST(Assets, PlatformPicturesRunAlongTheTrackMetreForMetre) {
  // The picture's rows are a metre along the track on every face, so that a screen's posts, the
  // canopy's beams and the paving's joints line up with each other and across every slice's end.
  for (const char* file : PlatformModels) {
    std::string error;
    std::optional<Mesh> mesh = readModel(file, &error);
    ASSERT_TRUE(mesh) << file << ": " << error;
    int textured = 0;
    for (const MeshBatch& batch : mesh->batches) {
      if (batch.material < 0 || mesh->materials[batch.material].texturePath.empty()) continue;
      for (const MeshVertex& v : batch.vertices) {
        ++textured;
        ASSERT_NEAR(v.uv[1], v.position[2], 0.001)
            << file << " at x " << v.position[0] << ", y " << v.position[1];
      }
    }
    EXPECT_GT(textured, 0) << file;
  }
}

TEST(Assets, CanopyCeilingsAreLightWithoutTheSun) {
  // A face seen from below gets nothing from the sun, only the light from all around.
  for (const char* file :
       {"Model/Platform_01.mqo", "Model/Platform_02_High.mqo", "Model/Platform_03_High.mqo"}) {
    std::string error;
    std::optional<Mesh> mesh = readModel(file, &error);
    ASSERT_TRUE(mesh) << file << ": " << error;
    // The lowest wide face above head height is the ceiling the driver sees.
    const MeshMaterial* ceiling = nullptr;
    float ceilingY = 1e9f, ceilingFacing = 0;
    for (const MeshBatch& batch : mesh->batches)
      for (const MeshVertex& v : batch.vertices)
        if (v.position[1] > 2.5f && v.position[1] < ceilingY && std::fabs(v.normal[1]) > 0.99f &&
            batch.material >= 0 && mesh->materials[batch.material].emissive < 1) {
          ceilingY = v.position[1];
          ceilingFacing = v.normal[1];
          ceiling = &mesh->materials[batch.material];
        }
    ASSERT_NE(ceiling, nullptr) << file;
    // Faces show only their front, so the ceiling must face the platform below it.
    EXPECT_LT(ceilingFacing, 0) << file;
    for (int c = 0; c < 3; ++c)
      EXPECT_GT(ceiling->colour[c] * steadyLight(*ceiling), 0.55f) << file;
  }
}

// The rails' top: the highest point of the slice where the rails lie, 0.5 to 0.65 m either side
// of the centre (the overhead wire above the centre is higher still).
float railTop() {
  std::string error;
  std::optional<Mesh> rail = readModel("Model/Rail.mqo", &error);
  if (!rail) return NAN;
  float top = NAN;
  for (const MeshBatch& batch : rail->batches)
    for (const MeshVertex& v : batch.vertices) {
      float across = std::fabs(v.position[0]);
      if (across > 0.5f && across < 0.65f && !(v.position[1] <= top)) top = v.position[1];
    }
  return top;
}

TEST(Assets, PlatformEdgesStandBesideTheirTrackAtDeckHeight) {
  struct Platform {
    const char* file;
    float trackOffset;
  };
  const Platform platforms[] = {{"Model/Platform_01.mqo", 4.65f},
                                {"Model/Platform_02_High.mqo", 3.25f},
                                {"Model/Platform_02_Low.mqo", 3.25f},
                                {"Model/Platform_03_High.mqo", 2.275f},
                                {"Model/Platform_03_Low.mqo", 2.275f}};
  float rails = railTop();
  ASSERT_FALSE(std::isnan(rails));
  for (const Platform& platform : platforms) {
    std::string error;
    std::optional<Mesh> mesh = readModel(platform.file, &error);
    ASSERT_TRUE(mesh) << platform.file << ": " << error;
    float edge = platform.trackOffset - 1.6f;
    // Nothing reaches into the track's clearance, and the deck's edge is exactly there.
    EXPECT_NEAR(extentOf(*mesh).max[0], edge, 0.001) << platform.file;
    bool edgeAtDeckHeight = false;
    for (const MeshBatch& batch : mesh->batches)
      for (const MeshVertex& v : batch.vertices)
        edgeAtDeckHeight |= std::fabs(v.position[0] - edge) < 0.001f &&
                            std::fabs(v.position[1] - (rails + 1.1f)) < 0.001f;
    EXPECT_TRUE(edgeAtDeckHeight) << platform.file;
  }
}

TEST(Assets, SceneryModelsHaveTheirSizes) {
  std::string error;
  std::optional<Mesh> tree = readModel("Model/Object/Tree.mqo", &error);
  ASSERT_TRUE(tree) << error;
  EXPECT_GE(extentOf(*tree).max[1], 6);
  EXPECT_LE(extentOf(*tree).max[1], 9);

  // Placed 800 m ahead, and turned a quarter either way 500 m to each side and 400 m ahead, the
  // band must stay inside the far clip of 1000 m even with the train 50 m off the middle.
  std::optional<Mesh> band = readModel("Model/Background.mqo", &error);
  ASSERT_TRUE(band) << error;
  Extent b = extentOf(*band);
  EXPECT_LE(b.min[0], -450);
  EXPECT_GE(b.max[0], 450);
  float farthest = 0;
  for (const MeshBatch& batch : band->batches)
    for (const MeshVertex& v : batch.vertices) {
      float x = v.position[0], z = v.position[2];
      const float placed[3][2] = {{x, 800 + z}, {-500 - z, 400 + x}, {500 + z, 400 - x}};
      for (const auto& p : placed)
        farthest = std::max(farthest, std::hypot(std::fabs(p[0]) + 50, p[1]));
    }
  EXPECT_LT(farthest, 1000);

  std::optional<Mesh> floor = readModel("Model/Floor_01.mqo", &error);
  ASSERT_TRUE(floor) << error;
  Extent f = extentOf(*floor);
  EXPECT_LE(f.min[0], -1500);
  EXPECT_GE(f.max[0], 1500);
  EXPECT_LE(f.min[2], -1000);
  EXPECT_GE(f.max[2], 2000);
  EXPECT_FLOAT_EQ(f.max[1], 0);

  // Buildings placed 3 m up still reach the ground.
  for (const char* building :
       {"Model/Object/CommonBldg1.mqo", "Model/Object/CommonBldg2.mqo", "Model/Object/0_2.mqo"}) {
    std::optional<Mesh> mesh = readModel(building, &error);
    ASSERT_TRUE(mesh) << building << ": " << error;
    EXPECT_LE(extentOf(*mesh).min[1], -3) << building;
  }

  std::optional<Mesh> stop = readModel("Model/Stop.mqo", &error);
  ASSERT_TRUE(stop) << error;
  Extent s = extentOf(*stop);
  EXPECT_NEAR(s.max[1] - s.min[1], 2.5, 0.3);
}

// The band's hills are rolling ground, not facets, and they fade into the haze that the sky
// picture lays along the horizon: the far crests nearly take its colour, and the near hills are
// hazier at their crests than at their feet.
TEST(Assets, BandHillsAreShadedRoundAndFadeIntoTheHorizonHaze) {
  std::string error;
  std::optional<Mesh> band = readModel("Model/Background.mqo", &error);
  ASSERT_TRUE(band) << error;
  int hillBatches = 0;
  for (const MeshBatch& batch : band->batches) {
    if (batch.material < 0 ||
        band->materials[batch.material].texturePath.find("hills") == std::string::npos)
      continue;
    ++hillBatches;
    // Every corner at one place has one normal, so neighbouring faces meet without a crease.
    std::map<std::array<float, 3>, std::array<float, 3>> normals;
    size_t creases = 0;
    for (const MeshVertex& v : batch.vertices) {
      auto [seen, fresh] =
          normals.try_emplace({v.position[0], v.position[1], v.position[2]},
                              std::array<float, 3>{v.normal[0], v.normal[1], v.normal[2]});
      const std::array<float, 3>& n = seen->second;
      creases += !fresh && n[0] * v.normal[0] + n[1] * v.normal[1] + n[2] * v.normal[2] < 0.9999f;
    }
    EXPECT_EQ(creases, 0u) << band->materials[batch.material].texturePath;
  }
  EXPECT_EQ(hillBatches, 2);

  struct Mean {
    double rgb[3] = {0, 0, 0};
    double from(const Mean& other) const {
      double d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::fabs(rgb[c] - other.rgb[c]));
      return d;
    }
  };
  auto meanOfRows = [](const Pixels& p, int y0, int y1) {
    Mean m;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < p.width; ++x)
        for (int c = 0; c < 3; ++c) m.rgb[c] += (p.argb[y * p.width + x] >> (16 - 8 * c)) & 0xff;
    for (double& v : m.rgb) v /= static_cast<double>(p.width) * (y1 - y0);
    return m;
  };
  std::optional<Pixels> sky = readPicture("Image/Background.png");
  std::optional<Pixels> far = readPicture("Model/Texture/hills_far.png");
  std::optional<Pixels> near = readPicture("Model/Texture/hills.png");
  ASSERT_TRUE(sky && far && near);
  // The far crests stand up to about a tenth of the picture's height above its middle, where a
  // level camera's horizon lies.
  Mean haze = meanOfRows(*sky, sky->height * 2 / 5, sky->height / 2);
  EXPECT_LT(meanOfRows(*far, 0, 2).from(haze), 24);
  EXPECT_LT(meanOfRows(*near, 0, 2).from(haze),
            meanOfRows(*near, near->height - 2, near->height).from(haze));
}

// The clouds are lit from the sun of the world: brighter at the tops of their runs down a column
// than at the bottoms, and at the sun's end of their runs along a row.
TEST(Assets, CloudsAreLitFromTheSunsSide) {
  std::optional<Pixels> sky = readPicture("Image/Background.png");
  ASSERT_TRUE(sky);
  const Pixels& p = *sky;
  auto channel = [&](int x, int y, int c) {
    return (p.argb[y * p.width + x] >> (16 - 8 * c)) & 0xff;
  };
  auto brightness = [&](int x, int y) {
    return 0.3 * channel(x, y, 0) + 0.59 * channel(x, y, 1) + 0.11 * channel(x, y, 2);
  };
  // Clear sky is blue well above the horizon; a cloud is white or grey there.
  const int clearBlueRows = p.height * 2 / 5;
  auto cloud = [&](int x, int y) { return channel(x, y, 2) - channel(x, y, 0) < 30; };
  // Counts the runs of cloud of at least 12 pixels along a line whose first end is brighter than
  // its last, and those whose last end is.
  auto countRuns = [&](int length, auto at, int* firstBrighter, int* lastBrighter) {
    for (int i = 0; i < length;) {
      if (!cloud(at(i).first, at(i).second)) {
        ++i;
        continue;
      }
      int start = i;
      while (i < length && cloud(at(i).first, at(i).second)) ++i;
      if (i - start < 12) continue;
      double first = 0, last = 0;
      for (int k = 0; k < 3; ++k) {
        first += brightness(at(start + k).first, at(start + k).second);
        last += brightness(at(i - 1 - k).first, at(i - 1 - k).second);
      }
      ++*(first > last ? firstBrighter : lastBrighter);
    }
  };
  int topLit = 0, bottomLit = 0, leftLit = 0, rightLit = 0;
  for (int x = 0; x < p.width; x += 3)
    countRuns(
        clearBlueRows,
        [x](int i) {
          return std::pair{x, i};
        },
        &topLit, &bottomLit);
  for (int y = 0; y < clearBlueRows; y += 3)
    countRuns(
        p.width,
        [y](int i) {
          return std::pair{i, y};
        },
        &leftLit, &rightLit);
  ASSERT_GT(topLit + bottomLit, 100);
  ASSERT_GT(leftLit + rightLit, 100);
  EXPECT_GT(topLit, bottomLit * 3) << "the sun stands above";
  int sunSide = Sun.direction[0] < 0 ? leftLit : rightLit;
  int shadeSide = Sun.direction[0] < 0 ? rightLit : leftLit;
  EXPECT_GT(sunSide, shadeSide * 3 / 2)
      << "the sun stands to the " << (Sun.direction[0] < 0 ? "left" : "right");
}

// A cloud ends in a soft, ragged edge that ramps over a few pixels into the sky: a sharp step
// into plain sky that runs straight down a column or along a row is a cloud cut off by the box
// it was drawn in.
TEST(Assets, CloudsHaveNoStraightCuts) {
  std::optional<Pixels> sky = readPicture("Image/Background.png");
  ASSERT_TRUE(sky);
  const Pixels& p = *sky;
  auto difference = [&](int x0, int y0, int x1, int y1) {
    int sum = 0;
    for (int shift : {16, 8, 0})
      sum += std::abs(static_cast<int>((p.argb[y0 * p.width + x0] >> shift) & 0xff) -
                      static_cast<int>((p.argb[y1 * p.width + x1] >> shift) & 0xff));
    return sum;
  };
  // Whether the step from (x, y) to its neighbour one (dx, dy) on is sharp, with plain sky on one
  // side of it.
  auto cut = [&](int x, int y, int dx, int dy) {
    bool plainBefore = difference(x - 2 * dx, y - 2 * dy, x, y) < 6;
    bool plainAfter = difference(x + dx, y + dy, x + 3 * dx, y + 3 * dy) < 6;
    return difference(x, y, x + dx, y + dy) > 45 && (plainBefore || plainAfter);
  };
  // A flat base in front of an evenly lit cloud runs straight for a few pixels; a cut box ran
  // for a hundred.
  constexpr int LongestStraightRun = 12;
  const int aboveHorizon = p.height / 2;
  int longestDown = 0, longestAlong = 0;
  for (int x = 2; x + 3 < p.width; ++x)
    for (int y = 0, run = 0; y < aboveHorizon; ++y) {
      run = cut(x, y, 1, 0) ? run + 1 : 0;
      longestDown = std::max(longestDown, run);
    }
  for (int y = 2; y + 3 < aboveHorizon; ++y)
    for (int x = 0, run = 0; x < p.width; ++x) {
      run = cut(x, y, 0, 1) ? run + 1 : 0;
      longestAlong = std::max(longestAlong, run);
    }
  EXPECT_LE(longestDown, LongestStraightRun) << "a cloud cut down a column";
  EXPECT_LE(longestAlong, LongestStraightRun) << "a cloud cut along a row";
}

// Where each model stands and how big it is are the world's placement: its look may change, its
// bounds about its origin may not.
TEST(Assets, EveryModelKeepsItsBoundsAboutItsOrigin) {
  struct Bounds {
    const char* model;
    Extent extent;
  };
  const Bounds expected[] = {
      {"Model/Background.mqo", {{-480, -2, -170.378}, {480, 92.9489, 70}}},
      {"Model/Floor_01.mqo", {{-1500, 0, -1000}, {1500, 0, 2000}}},
      {"Model/Object/0_2.mqo", {{-6.2, -3, -17.2}, {6.2, 14, 17.2}}},
      {"Model/Object/0_3.mqo", {{-10.35, -3, -3.75}, {10.35, 8.5, 3.75}}},
      {"Model/Object/0_4.mqo", {{-4.2, -0.5, -4.2}, {4.2, 4.8, 4.2}}},
      {"Model/Object/0_5.mqo", {{-15.2, -3, -25.2}, {15.2, 72, 25.2}}},
      {"Model/Object/1_0.mqo", {{-7.2, -3, -18.2}, {10, 13, 18.2}}},
      {"Model/Object/1_1.mqo", {{-5.2, -3, -12.2}, {5, 10.8, 12.2}}},
      {"Model/Object/CommonBldg1.mqo", {{-3.7, -3, -6.7}, {3.7, 16.5, 6.7}}},
      {"Model/Object/CommonBldg2.mqo", {{-4.7, -3, -5.7}, {4.7, 25.7, 5.7}}},
      {"Model/Object/CommonBldg3.mqo", {{-4.35, -3, -4.35}, {4.35, 8.2, 4.35}}},
      {"Model/Object/CommonBldg4.mqo", {{-4.35, -3, -10.35}, {4.35, 9.6, 10.35}}},
      {"Model/Object/Tree.mqo", {{-2.8651, 0, -3.0384}, {2.6947, 7.8317, 2.6146}}},
      {"Model/Platform_01.mqo", {{-3.05, -8, 0}, {3.05, 3.55, 1.05}}},
      {"Model/Platform_02_High.mqo", {{-3.45, -8, 0}, {1.65, 3.55, 1.05}}},
      {"Model/Platform_02_Low.mqo", {{-3.35, -8, 0}, {1.65, 1.8, 1.05}}},
      {"Model/Platform_03_High.mqo", {{-4.925, -8, 0}, {0.675, 3.55, 1.05}}},
      {"Model/Platform_03_Low.mqo", {{-4.825, -8, 0}, {0.675, 1.8, 1.05}}},
      {"Model/Pole.mqo", {{-2.19, -2.5, 0.42}, {0.45, 5.6, 0.58}}},
      {"Model/Rail.mqo", {{-1.75, -8, 0}, {1.75, 4.965, 1}}},
      {"Model/Rail_WallL.mqo", {{-1.75, -8, 0}, {1.75, 4.965, 1}}},
      {"Model/Rail_WallLR.mqo", {{-1.75, -8, 0}, {1.75, 4.965, 1}}},
      {"Model/Rail_WallR.mqo", {{-1.75, -8, 0}, {1.75, 4.965, 1}}},
      {"Model/Stop.mqo", {{-0.36, 0.2, -0.05}, {0.36, 2.7, 0.06}}},
  };
  std::string error;
  for (const Bounds& row : expected) {
    SCOPED_TRACE(row.model);
    std::optional<Mesh> mesh = readModel(row.model, &error);
    ASSERT_TRUE(mesh) << error;
    const Extent e = extentOf(*mesh);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(e.min[k], row.extent.min[k], 0.01) << "axis " << k;
      EXPECT_NEAR(e.max[k], row.extent.max[k], 0.01) << "axis " << k;
    }
  }
}

TEST(Assets, TreeFoliageIsShadedRoundAndStaysLowPoly) {
  std::string error;
  std::optional<Mesh> tree = readModel("Model/Object/Tree.mqo", &error);
  ASSERT_TRUE(tree) << error;
  size_t triangles = 0, foliageCorners = 0, roundedCorners = 0;
  for (const MeshBatch& batch : tree->batches) {
    triangles += batch.vertices.size() / 3;
    bool foliage = batch.material >= 0 && !tree->materials[batch.material].texturePath.empty();
    for (size_t i = 0; foliage && i < batch.vertices.size(); i += 3) {
      const float* a = batch.vertices[i].position;
      const float* b = batch.vertices[i + 1].position;
      const float* c = batch.vertices[i + 2].position;
      float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
      float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
      float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                    u[0] * v[1] - u[1] * v[0]};
      float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      for (size_t k = i; k < i + 3; ++k) {
        const float* m = batch.vertices[k].normal;
        float along = (m[0] * n[0] + m[1] * n[1] + m[2] * n[2]) / length;
        ++foliageCorners;
        // Rounded: more than 5 degrees off its own face, yet still on the face's outer side.
        EXPECT_GT(along, 0) << k;
        roundedCorners += along < 0.996f;
      }
    }
  }
  EXPECT_LE(triangles, 300u);
  ASSERT_GT(foliageCorners, 0u);
  EXPECT_GT(roundedCorners, foliageCorners * 9 / 10);
}

// Across the seam the level and the slope jump no more than the loop itself moves between two
// samples anywhere inside it.
TEST(Assets, LoopsJoinWithoutAJump) {
  for (const char* loop :
       {"Sound/BrakeStop.wav", "Sound/Inverter.wav", "Sound/Theme.mp3", "Sound/Rolling.wav",
        "Sound/EmergencyBrake.wav", "Sound/CabAmbience.wav"}) {
    std::optional<SoundData> data = loadSoundFile(assetPath(loop));
    ASSERT_TRUE(data) << loop;
    int channels = data->channels;
    int64_t frames = data->frameCount();
    ASSERT_GT(frames, 3);
    for (int c = 0; c < channels; ++c) {
      auto at = [&](int64_t i) { return data->samples[((i + frames) % frames) * channels + c]; };
      auto step = [&](int64_t i) { return at(i) - at(i - 1); };
      float largestStep = 0, largestBend = 0;
      for (int64_t i = 2; i < frames; ++i) {
        largestStep = std::max(largestStep, std::fabs(step(i)));
        largestBend = std::max(largestBend, std::fabs(step(i) - step(i - 1)));
      }
      EXPECT_LE(std::fabs(step(0)), largestStep) << loop << " channel " << c;
      EXPECT_LE(std::fabs(step(0) - step(-1)), largestBend) << loop << " channel " << c;
      EXPECT_LE(std::fabs(step(1) - step(0)), largestBend) << loop << " channel " << c;
    }
  }
}

// Shares of a mono sound's power by frequency: the Hann-windowed power spectra of its frames of
// 4096 samples, summed.
// Blocks of 4096 samples overlapping by half: about 11 Hz a bin at 44.1 kHz.
PowerSpectrum spectrumOf(const SoundData& sound) {
  constexpr size_t BlockSize = 4096;
  return powerSpectrum(sound.samples, sound.sampleRate, BlockSize, BlockSize / 2);
}

double decibelsOf(double amplitude) {
  return 20 * std::log10(amplitude);
}

double rmsDecibels(std::span<const float> samples) {
  double sum = 0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return decibelsOf(std::sqrt(sum / static_cast<double>(samples.size())));
}

// The level while a sound sounds: the RMS of its 50 ms blocks within 10 dB of the mean block
// power, so that pauses between words do not count.
double activeDecibels(const SoundData& sound) {
  size_t block = static_cast<size_t>(sound.sampleRate / 20);
  std::vector<double> powers;
  for (size_t start = 0; start + block <= sound.samples.size(); start += block) {
    double sum = 0;
    for (size_t i = start; i < start + block; ++i)
      sum += static_cast<double>(sound.samples[i]) * sound.samples[i];
    powers.push_back(sum / static_cast<double>(block));
  }
  double mean = 0, loud = 0;
  int counted = 0;
  for (double p : powers) mean += p / static_cast<double>(powers.size());
  for (double p : powers)
    if (p >= mean * 0.1) {
      loud += p;
      ++counted;
    }
  return 10 * std::log10(loud / counted);
}

// Integrated loudness (LUFS) and true peak (dBTP) of a sound file, by libebur128; a sound
// shorter than one 400 ms block is measured as that block, padded with silence.
struct FileLevel {
  double loudness = 0;
  double truePeak = 0;
};

FileLevel levelOf(const char* file) {
  std::optional<SoundData> sound = loadSoundFile(assetPath(file));
  if (!sound) {
    ADD_FAILURE() << file;
    return {};
  }
  std::vector<float> samples = sound->samples;
  const size_t block = static_cast<size_t>(sound->sampleRate) * 2 / 5 * sound->channels;
  if (samples.size() < block) samples.resize(block, 0.0f);
  ebur128_state* state = ebur128_init(static_cast<unsigned>(sound->channels),
                                      static_cast<unsigned long>(sound->sampleRate),
                                      EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
  ebur128_add_frames_float(state, samples.data(), samples.size() / sound->channels);
  FileLevel level;
  ebur128_loudness_global(state, &level.loudness);
  double peak = 0;
  for (int c = 0; c < sound->channels; ++c) {
    double channelPeak = 0;
    ebur128_true_peak(state, static_cast<unsigned>(c), &channelPeak);
    peak = std::max(peak, channelPeak);
  }
  level.truePeak = 20 * std::log10(peak);
  ebur128_destroy(&state);
  return level;
}

// Every sound is mastered to its role's loudness; none peaks above -1 dBTP on its own.
TEST(Assets, SoundsAreMasteredByRoleAndNonePeaksAboveOneDecibelUnderFullScale) {
  struct Mastered {
    const char* file;
    double loudness;  // LUFS, as the file measures
  };
  const Mastered sounds[] = {
      {"Sound/Door.wav", -21},
      {"Sound/Buzzer.wav", -21},
      {"Sound/Inverter.wav", -25.5},
      {"Sound/BrakeStop.wav", -23},
      {"Sound/EmergencyBrake.wav", -23},
      {"Sound/Rolling.wav", -31},
      {"Sound/Flange.wav", -25},
      {"Sound/Result1.wav", -25},
      {"Sound/BrakeDecompress.wav", -25},
      {"Sound/Theme.mp3", -22},
      {"Sound/Result2.wav", -20},
      {"Sound/Decide.wav", -20},
      {"Sound/CabAmbience.wav", -41.5},
  };
  for (const Mastered& sound : sounds) {
    FileLevel level = levelOf(sound.file);
    EXPECT_NEAR(level.loudness, sound.loudness, 0.5) << sound.file;
    EXPECT_LE(level.truePeak, -1.0 + 0.05) << sound.file;
  }
  // The notch click is short and sharp: its true peak holds it under its role's loudness.
  FileLevel notch = levelOf("Sound/Notch.wav");
  EXPECT_LE(notch.loudness, -25 + 0.5);
  EXPECT_GT(notch.loudness, -31);
  EXPECT_LE(notch.truePeak, -1.0 + 0.05);
}

const char* const AnnouncementFiles[] = {
    "Sound/Kestrin.wav",        "Sound/Announcement_0.wav", "Sound/Announcement_1.wav",
    "Sound/Announcement_2.wav", "Sound/Announcement_3.wav", "Sound/Announcement_4.wav",
};

// A public address passes about 300 to 4000 Hz; every announcement is as loud as the others and
// clearly above the inverter, which runs under them at full volume.
TEST(Assets, AnnouncementsAreBandLimitedEvenlyLevelledAndAboveTheInverter) {
  std::optional<SoundData> inverter = loadSoundFile(assetPath("Sound/Inverter.wav"));
  ASSERT_TRUE(inverter);
  double inverterLevel = rmsDecibels(inverter->samples);
  for (const char* file : AnnouncementFiles) {
    std::optional<SoundData> sound = loadSoundFile(assetPath(file));
    ASSERT_TRUE(sound) << file;
    ASSERT_EQ(sound->channels, 1) << file;
    EXPECT_EQ(sound->sampleRate, 44100) << file;
    // The chime alone is 1.5 s; the speech makes every announcement much longer.
    EXPECT_GT(static_cast<double>(sound->frameCount()) / sound->sampleRate, 3.5) << file;
    PowerSpectrum spectrum = spectrumOf(*sound);
    EXPECT_LT(spectrum.share(0, 200), 0.02) << file;
    EXPECT_GT(spectrum.share(300, 4000), 0.85) << file;
    EXPECT_LT(spectrum.share(5000, 1e9), 0.005) << file;
    double level = activeDecibels(*sound);
    EXPECT_GT(level - inverterLevel, 5) << file;
  }
  // Even as the ear hears them: in loudness, which weighs the voice's bands as a listener does,
  // every one at the speech's level, which its sharpest peaks must not hold it under.
  std::vector<double> loudness;
  for (const char* file : AnnouncementFiles) {
    const FileLevel level = levelOf(file);
    EXPECT_NEAR(level.loudness, -17, 0.2) << file;
    EXPECT_LE(level.truePeak, -1.0 + 0.05) << file;
    loudness.push_back(level.loudness);
  }
  auto [quietest, loudest] = std::minmax_element(loudness.begin(), loudness.end());
  EXPECT_LT(*loudest - *quietest, 1.0);
}

// Each announcement stands 6 to 10 LU over the whine that runs under it at full volume, and the
// cab's ambience 20 to 25 LU under the announcements. In a run the rolling noise and the clicks
// play under them too: over the whine and the rolling noise together at full volume each keeps
// 6.5 LU, which leaves the clicks room.
TEST(Assets, AnnouncementsStandOverTheWhineAndTheAmbienceUnderThem) {
  const double whine = levelOf("Sound/Inverter.wav").loudness;
  const double ambience = levelOf("Sound/CabAmbience.wav").loudness;
  const double rolling = levelOf("Sound/Rolling.wav").loudness;
  // Two unrelated noises add by their power.
  const double bed = 10 * std::log10(std::pow(10, whine / 10) + std::pow(10, rolling / 10));
  for (const char* file : AnnouncementFiles) {
    const double announcement = levelOf(file).loudness;
    EXPECT_GE(announcement - bed, 6.5) << file;
    EXPECT_GE(announcement - whine, 6) << file;
    EXPECT_LE(announcement - whine, 10) << file;
    EXPECT_GE(announcement - ambience, 20) << file;
    EXPECT_LE(announcement - ambience, 25) << file;
  }
}

// The inverter loop is transposed down to 0.43 of its pitch when the game plays it at 16 000 Hz,
// so whatever it holds below about 230 Hz would become a hum under 100 Hz.
TEST(Assets, InverterSitsQuietlyWithNoLowHum) {
  std::optional<SoundData> inverter = loadSoundFile(assetPath("Sound/Inverter.wav"));
  ASSERT_TRUE(inverter);
  ASSERT_EQ(inverter->channels, 1);
  EXPECT_NEAR(rmsDecibels(inverter->samples), -25, 1);
  double mean = 0;
  for (float s : inverter->samples) mean += s / static_cast<double>(inverter->samples.size());
  EXPECT_LT(std::fabs(mean), 1e-3);
  double lowest = 100.0 * inverter->sampleRate / 16000;
  EXPECT_LT(spectrumOf(*inverter).share(0, lowest), 0.002);
  // A whine, not a broad noise: most of the power lies within an octave.
  PowerSpectrum spectrum = spectrumOf(*inverter);
  double best = 0;
  for (double from = 250; from < 4000; from += 50)
    best = std::max(best, spectrum.share(from, 2 * from));
  EXPECT_GT(best, 0.7);
}

// A click at the seam shows as high-frequency power, which the second difference picks out: the
// window across the seam holds no more of it than the loop's loudest window elsewhere.
TEST(Assets, LoopSeamsHoldNoExtraHighFrequencies) {
  for (const char* loop : {"Sound/BrakeStop.wav", "Sound/Inverter.wav"}) {
    std::optional<SoundData> data = loadSoundFile(assetPath(loop));
    ASSERT_TRUE(data) << loop;
    ASSERT_EQ(data->channels, 1) << loop;
    const std::vector<float>& x = data->samples;
    size_t frames = x.size(), window = static_cast<size_t>(data->sampleRate / 100);
    ASSERT_GT(frames, 4 * window);
    auto roughness = [&](size_t start) {
      double sum = 0;
      for (size_t i = start; i < start + window; ++i) {
        double d = x[(i + 1) % frames] - 2.0 * x[i % frames] + x[(i + frames - 1) % frames];
        sum += d * d;
      }
      return sum;
    };
    double acrossSeam = roughness(frames - window / 2), largestInside = 0;
    for (size_t start = window; start + 2 * window < frames; start += window / 4)
      largestInside = std::max(largestInside, roughness(start));
    EXPECT_LE(acrossSeam, 1.2 * largestInside) << loop;
  }
}

TEST(Assets, InverterIsRecordedAtItsNaturalPitchAndThemeIsStereo) {
  std::optional<SoundData> inverter = loadSoundFile(assetPath("Sound/Inverter.wav"));
  ASSERT_TRUE(inverter);
  EXPECT_GE(inverter->sampleRate, 16000);
  EXPECT_LE(inverter->sampleRate, 95000);
  std::optional<SoundData> theme = loadSoundFile(assetPath("Sound/Theme.mp3"));
  ASSERT_TRUE(theme);
  EXPECT_EQ(theme->channels, 2);
  EXPECT_NEAR(static_cast<double>(theme->frameCount()) / theme->sampleRate, 60, 2);
}

TEST(Assets, ToolWritesTheSameBytesEveryRun) {
  WorkingDirectory scratch;
  std::string command = std::string("\"") + VELMAROD_ASSETGEN + "\" \"" +
                        (scratch.path() / "Assets").string() + "\" \"" +
                        (scratch.path() / "icons").string() + "\" 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  int compared = 0;
  for (const std::string& dir : {AssetsDir, IconsDir}) {
    std::filesystem::path copy = scratch.path() / std::filesystem::path(dir).filename();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      std::string relative = std::filesystem::relative(entry.path(), dir).string();
      EXPECT_EQ(readBytes(entry.path().string()), readBytes((copy / relative).string()))
          << relative;
      ++compared;
    }
  }
  EXPECT_GT(compared, 64);
}

// The desktop's icons are the window's icon drawn afresh at each size: the same art filling each
// square, its rounded corners clear and the accent dot where the small one has it.
TEST(Assets, DesktopIconsAreTheWindowIconAtEachSize) {
  const std::string name = "io.github.velmarod.Velmarod.png";
  EXPECT_EQ(readBytes(IconsDir + "/hicolor/64x64/apps/" + name),
            readBytes(assetPath("Image/Icon.png")));
  for (int size : {48, 64, 128, 256}) {
    std::string dimensions = std::to_string(size) + "x" + std::to_string(size);
    std::optional<Pixels> icon = readPng(IconsDir + "/hicolor/" + dimensions + "/apps/" + name);
    ASSERT_TRUE(icon) << dimensions;
    ASSERT_EQ(icon->width, size);
    ASSERT_EQ(icon->height, size);
    auto at = [&](double x, double y) {
      return icon->argb[int(y * size / 64) * size + int(x * size / 64)];
    };
    EXPECT_EQ(icon->alpha(0, 0), 0) << dimensions;
    EXPECT_EQ(icon->alpha(size - 1, size - 1), 0) << dimensions;
    uint32_t dot = at(49, 15);
    EXPECT_EQ(dot >> 24, 255u) << dimensions;
    EXPECT_GT((dot >> 16) & 0xff, 200u) << dimensions;  // the accent is amber
    EXPECT_LT(dot & 0xff, 120u) << dimensions;
    uint32_t band = at(32, 47);
    EXPECT_EQ(band >> 24, 255u) << dimensions;
    EXPECT_GT((band >> 8) & 0xff, (band >> 16) & 0xff) << dimensions;  // the line colour's green
  }
}

}  // namespace
