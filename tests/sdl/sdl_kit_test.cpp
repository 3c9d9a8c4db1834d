/*
 * Drives a real SdlKit against a live window and compares pixels, return codes, pad state and the
 * count of shown turns with expected values. The fixture starts one kit for its whole suite,
 * resets blend mode, target and back buffer before each test, and writes its PNG fixtures to a
 * folder removed at the end. Draw calls may wait inside the kit, so a pixel check usually goes
 * through readBack, which finishes them first, or through present followed by windowPixel, which
 * looks at the window itself. The lifetime tests build small kits of their own and feed focus and
 * quit events through SDL's queue, partly from a second thread.
 */
#include "platform/sdl/sdl_kit.h"

#include <SDL_image.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "pixels.h"
#include "platform/sdl/key_map.h"
#include "start_kit.h"
#include "window_pixels.h"

namespace {

// Back-buffer reads flip y with this height, and several tests place shapes by these sizes, so a
// picture compared by region must fit inside them.
constexpr int WindowWidth = 320;
constexpr int WindowHeight = 240;

// The kit is shared by the tests of this suite, so what a test leaves behind (pads, dead zone,
// images) is still there for the next one. Tests therefore release their handles and unplug their
// pads themselves.
class SdlKitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 keeps a driver already chosen in the environment; without one, the dummy
    // driver lets the kit start on a machine that has no sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kit = new SdlKit;
    WindowSettings settings;
    settings.width = WindowWidth;
    settings.height = WindowHeight;
    settings.caption = "kit test";
    // The result is stored, not asserted here, so that SetUp can fail each test with a message
    // when the kit did not start.
    started = startKitForTest(*kit, settings) == 0;
    char* base = SDL_GetBasePath();
    const std::filesystem::path assets = std::filesystem::path(base) / "Assets";
    SDL_free(base);
    // This must be asked before create_directories below, which would make the folder exist and
    // the answer always false.
    createdAssets = !std::filesystem::exists(assets);
    fixtureFolder = assets / "KitTestPictures";
    std::filesystem::create_directories(fixtureFolder);
  }
  static void TearDownTestSuite() {
    kit->shutdown();
    delete kit;
    kit = nullptr;
    // If the suite made Assets, the whole folder goes; if Assets was there before, it may hold
    // other files, so just the fixture subfolder is removed.
    std::filesystem::remove_all(createdAssets ? fixtureFolder.parent_path() : fixtureFolder);
  }
  // A failed ASSERT here keeps the test body from running against a kit that never started. The
  // blend mode is reset before the clear so that each test begins with plain drawing on a black
  // back buffer.
  void SetUp() override {
    ASSERT_TRUE(started) << "the kit did not start";
    kit->setBlendMode(BlendMode::None, 255);
    kit->setDrawTarget(BackBuffer);
    kit->clearDrawTarget();
  }

  // A pixel of the window as the display shows it.
  static Pixel windowPixel(int x, int y) {
    // If the window could not be read and the sizes stay 0, the range check below returns a pixel
    // of -1s. No colour matches that within the small tolerances used, so the check fails instead
    // of indexing an empty vector.
    int width = 0, height = 0;
    const std::vector<uint8_t> window = readWindowPixels(&width, &height);
    if (x >= width || y >= height) return Pixel{-1, -1, -1};
    const uint8_t* pixel = &window[(static_cast<size_t>(y) * width + x) * 3];
    return Pixel{pixel[0], pixel[1], pixel[2]};
  }

  // A pixel of the back buffer, with everything drawn so far drawn: the kit keeps a turn's
  // drawing until it is presented or needed.
  static Pixel readBack(int x, int y) {
    // Without this, glReadPixels could see the buffer as it was before the latest draws. The read
    // takes whatever target is bound, so the back buffer must be the draw target; a test reading a
    // screen calls readPixel with that screen's own height.
    kit->finishDrawing();
    return readPixel(x, y, WindowHeight);
  }

  // Writes a picture under Assets beside the test program and loads it through the kit.
  static ImageHandle loadPicture(const char* name, int width, int height,
                                 std::initializer_list<Pixel> pixels) {
    return loadPictureFrom(name, width, height, std::vector<Pixel>(pixels));
  }
  // Writes the pixels row by row to a real PNG and loads it through the kit, so decoding is tested
  // along with drawing. The list must not be longer than width × height, since the loop is bounded
  // by the list alone; a shorter one leaves the remaining pixels zero, that is, transparent black.
  static ImageHandle loadPictureFrom(const char* name, int width, int height,
                                     const std::vector<Pixel>& pixels) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    int i = 0;
    for (const Pixel& pixel : pixels) {
      // Rows are stepped by pitch because a surface may pad them. For a picture 2 wide, pixel 3
      // lands in row 3 / 2 = 1 and column 3 % 2 = 1, at byte pitch + 4.
      auto* out = static_cast<unsigned char*>(surface->pixels) + (i / width) * surface->pitch +
                  (i % width) * 4;
      out[0] = pixel.red;
      out[1] = pixel.green;
      out[2] = pixel.blue;
      out[3] = pixel.alpha;
      ++i;
    }
    std::string file = (fixtureFolder / (std::string(name) + ".png")).string();
    IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
    // The kit is given a relative path with backslashes, though the file was written under the
    // program's folder with the platform's own separators, so each load also exercises the kit's
    // path handling.
    return kit->loadImage((std::string("Assets\\KitTestPictures\\") + name + ".png").c_str());
  }

  static inline SdlKit* kit = nullptr;
  static inline bool started = false;
  static inline std::filesystem::path fixtureFolder;  // under Assets beside the program
  static inline bool createdAssets = false;
};

// The right and bottom edges are exclusive: the filled box from 10,20 to 30,25 covers columns 10
// to 29 and rows 20 to 24. The outlined box covers 40 to 49 with a border one pixel wide, so 41,41
// is already background.
TEST_F(SdlKitTest, BoxesLandOnExactPixels) {
  kit->drawBox(10, 20, 30, 25, makeColour(255, 0, 0), true);
  kit->drawBox(40, 40, 50, 50, makeColour(0, 0, 255), false);
  struct Case {
    int x, y;
    Pixel expected;
  };
  const Case cases[] = {
      {10, 20, Red},   {29, 24, Red},   {30, 24, Black}, {9, 20, Black},  {10, 19, Black},
      {29, 25, Black}, {40, 40, Blue},  {49, 49, Blue},  {45, 40, Blue},  {40, 45, Blue},
      {45, 45, Black}, {41, 41, Black}, {50, 50, Black}, {49, 50, Black},
  };
  for (const Case& c : cases) {
    std::string where = "at " + std::to_string(c.x) + "," + std::to_string(c.y);
    expectPixel(readBack(c.x, c.y), c.expected, 0, where.c_str());
  }
}

TEST_F(SdlKitTest, PicturesKeepOrientationAndStretchToTheirRectangle) {
  // Four different colours make a mirrored, flipped or turned picture show up at once, which a
  // symmetric picture would hide.
  ImageHandle quarters = loadPicture("Quarters", 2, 2, {Red, Green, Blue, White});
  ASSERT_NE(quarters, NoHandle);
  int width = 0, height = 0;
  EXPECT_EQ(kit->imageSize(quarters, &width, &height), 0);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 2);

  kit->drawImage(100, 100, quarters, false);
  expectPixel(readBack(100, 100), Red, 0, "plain top-left");
  expectPixel(readBack(101, 100), Green, 0, "plain top-right");
  expectPixel(readBack(100, 101), Blue, 0, "plain bottom-left");
  expectPixel(readBack(101, 101), White, 0, "plain bottom-right");

  // The arguments after the position are the source corner and size, so this draws the single
  // texel at column 1, row 1, which is white.
  kit->drawRectImage(120, 100, 1, 1, 1, 1, quarters, false);
  expectPixel(readBack(120, 100), White, 0, "sub-rectangle");
  expectPixel(readBack(121, 100), Black, 0, "beside the sub-rectangle");

  // Two texels spread over 40 columns and 20 rows. Column 10 samples at 0.5 × 2 / 40 = 0.025
  // texels, before the first texel's centre at 0.5, so the corners should stay nearly pure; the
  // tolerance of 8 leaves room for filtering.
  kit->drawStretched(10, 10, 50, 30, quarters, false);
  expectPixel(readBack(10, 10), Red, 8, "stretched top-left");
  expectPixel(readBack(49, 10), Green, 8, "stretched top-right");
  expectPixel(readBack(10, 29), Blue, 8, "stretched bottom-left");
  expectPixel(readBack(49, 29), White, 8, "stretched bottom-right");
  expectPixel(readBack(50, 29), Black, 0, "right of the stretched rectangle");
  expectPixel(readBack(10, 30), Black, 0, "below the stretched rectangle");
  expectPixel(readBack(9, 9), Black, 0, "above-left of the stretched rectangle");
  kit->releaseImage(quarters);
}

TEST_F(SdlKitTest, OpaqueDrawsIgnoreAlphaAndTransparentDrawsBlend) {
  // The first pixel is red with alpha 0. Its colour must survive loading, because the opaque draw
  // has to show it; multiplying colour by alpha at load would turn it black.
  ImageHandle seeThrough = loadPicture("SeeThrough", 2, 1, {{255, 0, 0, 0}, {0, 0, 255, 128}});
  ASSERT_NE(seeThrough, NoHandle);
  kit->drawBox(0, 0, WindowWidth, WindowHeight, makeColour(0, 255, 0), true);
  kit->drawImage(10, 10, seeThrough, false);
  kit->drawImage(20, 10, seeThrough, true);
  expectPixel(readBack(10, 10), Red, 0, "opaque, alpha 0");
  expectPixel(readBack(11, 10), Blue, 0, "opaque, alpha 128");
  expectPixel(readBack(20, 10), Green, 0, "transparent, alpha 0");
  // Blue gives 255 × 128 / 255 = 128 and the green below keeps 255 × 127 / 255 = 127. The
  // tolerance of 2 allows for rounding.
  expectPixel(readBack(21, 10), {0, 127, 128, 255}, 2, "transparent, alpha 128");
  kit->releaseImage(seeThrough);
}

TEST_F(SdlKitTest, AlphaBlendModeScalesByOpacity) {
  ImageHandle white = loadPicture("White", 1, 1, {White});
  // Opacity applies to boxes and also to images drawn with the transparent flag off. White at 128
  // over black gives 255 × 128 / 255 = 128, and at 0 the box leaves the background as it was.
  kit->setBlendMode(BlendMode::Alpha, 128);
  kit->drawBox(0, 0, 10, 10, makeColour(255, 255, 255), true);
  kit->drawImage(20, 0, white, false);
  kit->setBlendMode(BlendMode::Alpha, 0);
  kit->drawBox(30, 0, 40, 10, makeColour(255, 255, 255), true);
  expectPixel(readBack(5, 5), {128, 128, 128, 255}, 2, "box at opacity 128");
  expectPixel(readBack(20, 0), {128, 128, 128, 255}, 2, "image at opacity 128");
  expectPixel(readBack(35, 5), Black, 0, "box at opacity 0");
  kit->releaseImage(white);
}

TEST_F(SdlKitTest, RotatedDrawTurnsClockwiseAboutItsPivot) {
  ImageHandle bar = loadPicture("Bar", 4, 1, {Red, Red, Red, Green});
  // Turned a quarter clockwise about its left end, the bar points straight down from (50, 50).
  kit->drawRectRotated(50, 50, 0, 0, 4, 1, 0.0f, 0.5f, 2.0, M_PI / 2, bar, false);
  expectPixel(readBack(50, 51), Red, 16, "near the pivot");
  expectPixel(readBack(50, 57), Green, 16, "the far end, scaled by two");
  expectPixel(readBack(53, 50), Black, 0, "where the unturned bar would be");
  expectPixel(readBack(50, 45), Black, 0, "above the pivot");
  kit->releaseImage(bar);
}

TEST_F(SdlKitTest, AntiAliasedLineHasItsThicknessAndSoftEdges) {
  // Centred on a pixel row, a line 4 thick covers three rows and half of the next on each side.
  kit->drawLineAA(10, 100.5f, 60, 100.5f, makeColour(255, 255, 255), 4);
  expectPixel(readBack(35, 100), White, 0, "centre row");
  expectPixel(readBack(35, 99), White, 0, "row above the centre");
  expectPixel(readBack(35, 101), White, 0, "row below the centre");
  expectPixel(readBack(35, 98), {128, 128, 128, 255}, 3, "upper soft edge");
  expectPixel(readBack(35, 102), {128, 128, 128, 255}, 3, "lower soft edge");
  expectPixel(readBack(35, 103), Black, 0, "beyond the thickness");
  expectPixel(readBack(62, 100), Black, 0, "beyond the end");
}

TEST_F(SdlKitTest, CopyBackBufferNeedsAnImageOfTheExactSize) {
  ImageHandle snapshot = kit->makeScreen(40, 20, false);
  ASSERT_NE(snapshot, NoHandle);
  kit->drawBox(100, 50, 110, 55, makeColour(255, 0, 0), true);
  kit->drawBox(130, 60, 140, 70, makeColour(0, 0, 255), true);

  // The screen is 40 × 20. The first rectangle is 41 wide and the second 21 high, while the third
  // has the right size but starts left of the back buffer. Each is refused whole, with no clipping
  // or scaling.
  EXPECT_EQ(kit->copyBackBuffer(100, 50, 141, 70, snapshot), -1);
  EXPECT_EQ(kit->copyBackBuffer(100, 50, 140, 71, snapshot), -1);
  EXPECT_EQ(kit->copyBackBuffer(-10, 50, 30, 70, snapshot), -1);
  kit->drawImage(0, 0, snapshot, false);
  expectPixel(readBack(0, 0), Black, 0, "nothing copied by a refused copy");

  // The copy shifts everything by 100,50: the red box lands on columns 0 to 9 and rows 0 to 4, and
  // the blue one on columns 30 to 39 and rows 10 to 19, which reaches the snapshot's last pixel.
  EXPECT_EQ(kit->copyBackBuffer(100, 50, 140, 70, snapshot), 0);
  kit->drawImage(0, 0, snapshot, false);
  expectPixel(readBack(0, 0), Red, 0, "copied top-left");
  expectPixel(readBack(9, 4), Red, 0, "copied red box corner");
  expectPixel(readBack(10, 4), Black, 0, "right of the copied red box");
  expectPixel(readBack(30, 10), Blue, 0, "copied blue box");
  expectPixel(readBack(39, 19), Blue, 0, "copied bottom-right");
  kit->releaseImage(snapshot);
}

TEST_F(SdlKitTest, AlphaScreenComposesOverTheBackBuffer) {
  ImageHandle composition = kit->makeScreen(160, 120, true);
  ImageHandle solid = kit->makeScreen(160, 120, false);
  ASSERT_NE(composition, NoHandle);
  ASSERT_NE(solid, NoHandle);
  kit->setDrawTarget(composition);
  kit->clearDrawTarget();
  kit->drawBox(0, 0, 20, 20, makeColour(255, 0, 0), true);
  kit->setBlendMode(BlendMode::Alpha, 128);
  kit->drawBox(40, 0, 60, 20, makeColour(255, 255, 255), true);
  kit->setBlendMode(BlendMode::None, 255);
  // The screen is still the target, so readBack with the window's height would look at the wrong
  // rows. The test finishes the drawing itself and reads with the screen's height of 120.
  kit->finishDrawing();
  // White at opacity 128 over nothing is stored as 128 in the colour channels and in alpha, so a
  // screen holds colour already multiplied by alpha. Alpha is checked separately because
  // expectPixel compares colour alone.
  expectPixel(readPixel(50, 10, 120), {128, 128, 128, 128}, 2, "half-drawn in the screen");
  EXPECT_NEAR(readPixel(50, 10, 120).alpha, 128, 2);
  EXPECT_EQ(readPixel(100, 100, 120).alpha, 0);

  kit->setDrawTarget(BackBuffer);
  kit->drawBox(0, 0, WindowWidth, WindowHeight, makeColour(0, 0, 255), true);
  // Stretched to twice its size, the way the composed picture reaches a larger window.
  kit->drawStretched(0, 0, 320, 240, composition, true);
  expectPixel(readBack(10, 10), Red, 0, "drawn part of the screen");
  expectPixel(readBack(200, 200), Blue, 0, "untouched part shows the back buffer");
  // Screen pixel 50,10 lands here at double size. Its stored 128 is added to the blue kept at 255
  // × 127 / 255 = 127, giving 128, 128, 255. Multiplying by alpha a second time on composing would
  // leave red and green near 64.
  expectPixel(readBack(100, 20), {128, 128, 255, 255}, 3, "half-opaque part blends");

  // This screen was never drawn into. It is black and covers the blue even though the transparent
  // flag is set, because it was made without alpha.
  kit->drawStretched(0, 0, 160, 120, solid, true);
  expectPixel(readBack(100, 100), Black, 0, "a screen without alpha covers what is under it");
  kit->releaseImage(composition);
  kit->releaseImage(solid);
}

// A clear writes only what was drawn since the last one: whatever was drawn, and wherever, the
// screen must come out wholly transparent, and the back buffer wholly black.
TEST_F(SdlKitTest, ClearsLeaveNothingOfWhatWasDrawnBefore) {
  ImageHandle screen = kit->makeScreen(200, 150, true);
  ASSERT_NE(screen, NoHandle);
  kit->setDrawTarget(screen);
  // The box and the slanted line lie apart, so a clear that remembered just one of the drawn
  // regions would leave the other behind.
  kit->drawBox(130, 70, 140, 80, makeColour(255, 0, 0), true);
  kit->drawLineAA(10, 140, 60, 100, makeColour(0, 255, 0), 3);
  kit->clearDrawTarget();
  kit->clearDrawTarget();  // a second clear with nothing drawn in between
  kit->finishDrawing();
  // The points are the inside of the box, the middle of the line (10 + 60 over 2, 140 + 100 over
  // 2), and two opposite corners that nothing was drawn on.
  for (auto [x, y] : {std::pair{135, 75}, {35, 120}, {0, 0}, {199, 149}})
    EXPECT_EQ(readPixel(x, y, 150).alpha, 0) << x << ", " << y;

  kit->setDrawTarget(BackBuffer);
  kit->clearDrawTarget();
  kit->drawBox(5, 5, 15, 15, makeColour(255, 255, 255), true);
  kit->clearDrawTarget();
  expectPixel(readBack(10, 10), Black, 0, "the box is cleared away");
  kit->clearDrawTarget();
  kit->drawImage(0, 0, screen, true);
  expectPixel(readBack(135, 75), Black, 0, "an emptied screen draws nothing");
  kit->releaseImage(screen);
}

// Pictures and screens are drawn tile by tile, leaving out empty tiles and copying opaque ones;
// the picture must come out as one quad over the whole picture would draw it.
TEST_F(SdlKitTest, TiledDrawsMatchDrawingTheWholePictureAtOnce) {
  constexpr int Width = 3 * TileSize, Height = 2 * TileSize;
  std::vector<Pixel> pixels;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      // The three columns of tiles are one opaque, one empty and one of varying alpha, so each way
      // of treating a tile occurs in a single picture. The largest scale below makes it half as
      // large again, which must still fit in the window.
      const int alpha = x < TileSize ? 255 : x < 2 * TileSize ? 0 : (x + y) % 256;
      pixels.push_back({x % 256, y * 2 % 256, 90, alpha});
    }
  ImageHandle picture = loadPictureFrom("Tiled", Width, Height, pixels);
  ImageHandle screen = kit->makeScreen(Width, Height, true);
  ASSERT_NE(picture, NoHandle);
  ASSERT_NE(screen, NoHandle);
  kit->setDrawTarget(screen);
  kit->clearDrawTarget();
  kit->drawImage(0, 0, picture, true);
  kit->setDrawTarget(BackBuffer);

  auto readRegion = [](int width, int height) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts rows from the bottom, so a region touching the window's top starts at
    // WindowHeight - height. The rows come back bottom first, which does no harm when two regions
    // read the same way are compared.
    glReadPixels(0, WindowHeight - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  };
  auto background = [] {
    kit->drawBox(0, 0, WindowWidth, WindowHeight, makeColour(20, 200, 60), true);
  };
  // Three quarters of the size, unscaled and half again: a scaled draw filters linearly.
  for (const float scale : {0.75f, 1.0f, 1.5f}) {
    const int width = static_cast<int>(Width * scale), height = static_cast<int>(Height * scale);
    for (const ImageHandle image : {picture, screen}) {
      background();
      // With its pivot at 0,0 and an angle of 0, this covers the same rectangle from the corner as
      // the stretched draw below, which makes the two comparable pixel by pixel.
      kit->drawRectRotated(0, 0, 0, 0, Width, Height, 0, 0, scale, 0.0, image, true);
      const std::vector<unsigned char> whole = readRegion(width, height);
      background();
      kit->drawStretched(0, 0, width, height, image, true);
      const std::vector<unsigned char> tiled = readRegion(width, height);
      int worst = 0;
      for (size_t i = 0; i < whole.size(); ++i)
        worst = std::max(worst, std::abs(whole[i] - tiled[i]));
      EXPECT_LE(worst, 1) << "scale " << scale << (image == screen ? " screen" : " picture");
    }
  }
  kit->releaseImage(picture);
  kit->releaseImage(screen);
}

TEST_F(SdlKitTest, DrawAreaLimitsDrawsUntilTheTargetChanges) {
  ImageHandle quarters = loadPicture("AreaQuarters", 2, 2, {Red, Green, Blue, White});
  ASSERT_NE(quarters, NoHandle);
  // The corners are put in order, giving columns 20 to 99 and rows 10 to 49, with the far edges
  // exclusive as for boxes.
  kit->setDrawArea(100, 50, 20, 10);  // corners in either order
  kit->drawBox(0, 0, WindowWidth, WindowHeight, makeColour(255, 0, 0), true);
  kit->drawStretched(0, 0, 60, 60, quarters, false);
  // The clear must also remove what lay outside the area, and the area must still limit the blue
  // box that follows: the points checked just past each edge come out black.
  kit->clearDrawTarget();  // clears the whole target, and the area stays
  kit->drawBox(0, 0, WindowWidth, WindowHeight, makeColour(0, 0, 255), true);
  expectPixel(readBack(20, 10), Blue, 0, "the area's first pixel");
  expectPixel(readBack(99, 49), Blue, 0, "the area's last pixel");
  for (const auto& [x, y] : {std::pair{19, 10}, {20, 9}, {100, 49}, {99, 50}, {5, 5}})
    expectPixel(readBack(x, y), Black, 0, "outside the area");

  // A screen drawn through an area keeps the rest of itself empty when it is composed.
  ImageHandle screen = kit->makeScreen(160, 120, true);
  ASSERT_NE(screen, NoHandle);
  kit->setDrawTarget(screen);
  kit->clearDrawTarget();
  kit->setDrawArea(0, 0, 40, 30);
  kit->drawBox(0, 0, 160, 120, makeColour(255, 0, 0), true);
  // Changing the target ends the area set on the screen, so the green box fills the whole back
  // buffer. The screen kept its alpha of 0 outside 40 × 30, which is why green shows through at
  // 100,100.
  kit->setDrawTarget(BackBuffer);
  kit->drawBox(0, 0, WindowWidth, WindowHeight, makeColour(0, 255, 0), true);
  expectPixel(readBack(200, 200), Green, 0, "a new target is whole again");
  kit->drawImage(0, 0, screen, true);
  expectPixel(readBack(10, 10), Red, 0, "inside the screen's area");
  expectPixel(readBack(100, 100), Green, 0, "outside the screen's area");
  kit->releaseImage(screen);
  kit->releaseImage(quarters);
}

// An opaque stretch of a loaded picture is filtered once and copied after; the copy must show
// what filtering it there and then shows, at every size it is asked for.
TEST_F(SdlKitTest, RepeatedStretchesMatchFilteringThePictureEachTime) {
  std::vector<Pixel> pixels;
  // Each channel changes in its own way from pixel to pixel and stays within a byte: at i = 63 red
  // is 252 and green is 255 - 189 = 66.
  for (int i = 0; i < 64; ++i) pixels.push_back({i * 4, 255 - i * 3, (i * 37) % 256, 255});
  ImageHandle picture = loadPictureFrom("Stretched", 8, 8, pixels);
  ASSERT_NE(picture, NoHandle);
  auto readRegion = [](int x, int y, int width, int height) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, WindowHeight - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    return rgba;
  };
  // The size 60 comes twice, so its second round asks for a stretch already made; 100 and 44 then
  // ask for a larger and a smaller one of the same picture. The scale for 60 is 60 / 8 = 7.5.
  for (const int size : {60, 60, 100, 44}) {
    const float scale = size / 8.0f;
    kit->drawRectRotated(10, 20, 0, 0, 8, 8, 0, 0, scale, 0.0, picture, false);
    const std::vector<unsigned char> filtered = readRegion(10, 20, size, size);
    kit->clearDrawTarget();
    kit->drawStretched(10, 20, 10 + size, 20 + size, picture, false);
    EXPECT_EQ(readRegion(10, 20, size, size), filtered) << size;
  }
  kit->releaseImage(picture);
}

TEST_F(SdlKitTest, PresentKeepsTheBackBuffer) {
  kit->drawBox(5, 5, 15, 15, makeColour(0, 255, 0), true);
  // A buffer swap may leave the back buffer's contents undefined, so the kit has to keep the
  // picture itself. The second present draws nothing new and must not lose the box.
  EXPECT_EQ(kit->present(), 0);
  EXPECT_EQ(kit->present(), 0);
  expectPixel(readBack(10, 10), Green, 0, "after two presents");
  EXPECT_EQ(kit->pumpMessages(), 0);
}

TEST_F(SdlKitTest, TheWindowShowsWhatWasPresented) {
  kit->drawBox(0, 0, WindowWidth, WindowHeight, makeColour(0, 0, 255), true);
  kit->drawBox(5, 5, 15, 15, makeColour(0, 255, 0), true);
  ASSERT_EQ(kit->present(), 0);
  expectPixel(windowPixel(10, 10), Green, 0, "inside the box");
  expectPixel(windowPixel(20, 10), Blue, 0, "beside it, on the top rows");
  // The bottom row must be filled too, and the green box must be near the top, so a picture shown
  // upside down or shifted fails one of these checks.
  expectPixel(windowPixel(10, WindowHeight - 1), Blue, 0, "on the bottom row");
}

// Each turn starts as the game's loop starts one: the back buffer cleared.
TEST_F(SdlKitTest, OnlyATurnThatWouldShowTheSamePictureIsLeftOut) {
  ASSERT_EQ(kit->setFont("ＭＳ ゴシック", 16, 4, FontType::Plain), 0);
  // Issues one complete turn and returns the running total of turns shown. A turn that was left
  // out still returns 0 from present, so the counter is the sign that tells the two apart.
  auto turn = [](int boxX, const char* text) {
    kit->setDrawTarget(BackBuffer);
    kit->clearDrawTarget();
    kit->drawBox(boxX, 5, boxX + 10, 15, makeColour(0, 255, 0), true);
    kit->drawText(100, 100, text, makeColour(255, 255, 255));
    EXPECT_EQ(kit->present(), 0);
    return kit->turnsShown();
  };
  turn(5, "A");  // the first turn also holds what the test's set-up drew
  // The count is taken after the second turn because the first one differs from it by the set-up's
  // drawing. From here on, ++shown marks a turn that must be drawn and plain shown one that must
  // be left out.
  int shown = turn(5, "A");
  EXPECT_EQ(turn(5, "A"), shown) << "the same drawing is left out";
  EXPECT_EQ(turn(5, "A"), shown);
  expectPixel(windowPixel(10, 10), Green, 0, "and the window still shows it");
  EXPECT_EQ(turn(6, "A"), ++shown) << "a box one pixel over is drawn";
  // The box now covers columns 6 to 15. Column 15 was blue-free background before, so finding
  // green there proves that the window got the new picture.
  expectPixel(windowPixel(15, 10), Green, 0, "the moved box");
  EXPECT_EQ(turn(6, "B"), ++shown) << "another text is drawn";
  EXPECT_EQ(turn(6, "B"), shown);

  // The window was uncovered: its picture may be gone, so the same drawing is drawn again.
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  // The event names the kit's window, as a real one from the display would. Pushing it takes the
  // place of another program uncovering the window.
  exposed.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  SDL_PushEvent(&exposed);
  EXPECT_EQ(kit->pumpMessages(), 0);
  // One exposure forces one full draw; the same turn right after it is left out again.
  EXPECT_EQ(turn(6, "B"), ++shown) << "after the window was exposed";
  EXPECT_EQ(turn(6, "B"), shown);
}

// A screen that is never cleared gains a little more white each turn: the same commands give a
// new picture every time.
TEST_F(SdlKitTest, ATurnThatBuildsOnAKeptScreenIsAlwaysDrawn) {
  ImageHandle kept = kit->makeScreen(40, 40, true);
  ASSERT_NE(kept, NoHandle);
  int lastBrightness = 0;
  for (int turn = 0; turn < 3; ++turn) {
    const int shown = kit->turnsShown();
    kit->setDrawTarget(kept);
    // Opacity 64 moves the screen a quarter of the way to white each turn. From empty, brightness
    // goes 64, then 64 + 64 × 191 / 255 = 112, then about 148, so each step is well above the 20
    // asked for below.
    kit->setBlendMode(BlendMode::Alpha, 64);
    kit->drawBox(0, 0, 40, 40, makeColour(255, 255, 255), true);
    kit->setBlendMode(BlendMode::None, 255);
    kit->setDrawTarget(BackBuffer);
    kit->clearDrawTarget();
    kit->drawImage(0, 0, kept, true);
    ASSERT_EQ(kit->present(), 0);
    EXPECT_EQ(kit->turnsShown(), shown + 1) << "turn " << turn;
    const int brightness = windowPixel(20, 20).red;
    EXPECT_GT(brightness, lastBrightness + 20) << "turn " << turn;
    lastBrightness = brightness;
  }
  kit->releaseImage(kept);
}

// Copying the back buffer needs the turn drawn so far, and changes the screen copied into; letting
// go of a picture may change what a kept drawing means. Both turns are drawn, and the next one too.
TEST_F(SdlKitTest, CopyingAndReleasingDrawTheTurnAndTheNext) {
  ImageHandle snapshot = kit->makeScreen(WindowWidth, WindowHeight, false);
  ImageHandle spare = kit->makeScreen(8, 8, false);
  ASSERT_NE(snapshot, NoHandle);
  // The copy sits between the box and the draw of the snapshot, so its place among the turn's
  // commands matters: the snapshot has to hold this turn's box when it is drawn.
  auto turn = [&](bool copy, bool release) {
    kit->setDrawTarget(BackBuffer);
    kit->clearDrawTarget();
    kit->drawBox(5, 5, 15, 15, makeColour(255, 0, 0), true);
    if (copy) kit->copyBackBuffer(0, 0, WindowWidth, WindowHeight, snapshot);
    if (release) kit->releaseImage(spare);
    kit->drawImage(100, 0, snapshot, false);
    EXPECT_EQ(kit->present(), 0);
    return kit->turnsShown();
  };
  turn(false, false);
  int shown = turn(false, false);
  // Leaving a turn out is shown to work first; otherwise the increments after it would also pass
  // with a kit that drew every turn.
  EXPECT_EQ(turn(false, false), shown);
  EXPECT_EQ(turn(true, false), ++shown);
  // The snapshot is drawn 100 to the right, so the box at columns 5 to 14 appears at 105 to 114.
  expectPixel(windowPixel(110, 10), Red, 0, "the copy holds the box drawn before it");
  EXPECT_EQ(turn(false, false), ++shown);
  EXPECT_EQ(turn(false, false), shown);
  // The released screen is not used by this turn, yet its release alone is enough to have this
  // turn and the next one drawn.
  EXPECT_EQ(turn(false, true), ++shown);
  EXPECT_EQ(turn(false, false), ++shown);
  kit->releaseImage(snapshot);
}

TEST_F(SdlKitTest, TextIsMeasuredAndDrawnWhereAsked) {
  ASSERT_EQ(kit->setFont("ＭＳ ゴシック", 24, 6, FontType::AntiAliased8x8), 0);
  int shortWidth = kit->textWidth("Version");
  int longWidth = kit->textWidth("Version 2.0.0");
  EXPECT_GT(shortWidth, 40);
  EXPECT_GT(longWidth, shortWidth);
  EXPECT_EQ(kit->textWidth(""), 0);

  ASSERT_EQ(kit->setFont("Arial", 40, 3, FontType::Plain), 0);
  int width = kit->textWidth("HH");
  ASSERT_GT(width, 0);
  // The text is drawn twice in the same place. Unsmoothed ink is fully opaque, so the second draw
  // must leave the same pixels as the first.
  for (int frame = 0; frame < 2; ++frame)
    EXPECT_EQ(kit->drawText(100, 50, "HH", makeColour(255, 255, 0)), 0);
  int inked = 0;
  // The scan reaches past the expected box on every side, so ink outside columns 100 to 100 +
  // width or rows 50 to 89 is found and reported. The count at the end keeps an empty draw from
  // passing.
  for (int y = 40; y < 110; ++y) {
    for (int x = 90; x < 100 + width + 10; ++x) {
      Pixel pixel = readBack(x, y);
      bool background = pixel.red == 0 && pixel.green == 0 && pixel.blue == 0;
      bool ink = pixel.red == 255 && pixel.green == 255 && pixel.blue == 0;
      ASSERT_TRUE(background || ink) << "plain text is not smoothed, at " << x << "," << y;
      if (ink) {
        ++inked;
        EXPECT_GE(x, 100);
        EXPECT_LT(x, 100 + width);
        EXPECT_GE(y, 50);
        EXPECT_LT(y, 90);
      }
    }
  }
  EXPECT_GT(inked, 100);
}

TEST_F(SdlKitTest, NoHandleAndReleasedHandlesDoNothing) {
  ImageHandle screen = kit->makeScreen(8, 8, true);
  ASSERT_NE(screen, NoHandle);
  EXPECT_EQ(kit->releaseImage(screen), 0);
  // The same calls are tried with a handle that was never valid and one that was valid until just
  // now; both must be refused by each of them.
  for (ImageHandle handle : {ImageHandle{NoHandle}, screen}) {
    // 7 is a marker: a failed imageSize must leave the output as it was. The null height shows
    // that the refusal does not depend on both outputs being given.
    int width = 7;
    EXPECT_EQ(kit->releaseImage(handle), -1);
    EXPECT_EQ(kit->imageSize(handle, &width, nullptr), -1);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(kit->drawImage(0, 0, handle, true), -1);
    EXPECT_EQ(kit->drawRectImage(0, 0, 0, 0, 4, 4, handle, true), -1);
    EXPECT_EQ(kit->drawStretched(0, 0, 9, 9, handle, true), -1);
    EXPECT_EQ(kit->drawRectRotated(0, 0, 0, 0, 4, 4, 0, 0, 1, 1, handle, true), -1);
    EXPECT_EQ(kit->copyBackBuffer(0, 0, 8, 8, handle), -1);
    EXPECT_EQ(kit->setDrawTarget(handle), -1);
  }
  EXPECT_EQ(kit->loadImage("Assets\\KitTestPictures\\Missing.png"), NoHandle);
  ImageHandle next = kit->makeScreen(8, 8, true);
  // The number of the screen just released is not handed out again at once, so an old handle kept
  // by a caller does not reach the new screen.
  EXPECT_NE(next, screen);
  kit->releaseImage(next);
}

// Pictures decode while the game goes on, so a damaged one is refused at load when its file
// shows it, and otherwise when it is first drawn: either way it draws nothing.
TEST_F(SdlKitTest, DamagedPicturesDrawNothing) {
  // No pixels are given, so the picture is blank; what matters is a valid PNG file whose bytes can
  // be damaged below.
  ASSERT_NE(loadPicture("Whole", 4, 4, {}), NoHandle);
  std::ifstream in(fixtureFolder / "Whole.png", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(whole.size(), 60u);
  std::string scrambled = whole;
  // A PNG's signature and header chunk take 33 bytes, and the next chunk's length and type 8 more,
  // so the damage begins in that chunk's data. The last 16 bytes stay: a 4-byte checksum and the
  // 12-byte end chunk. The file keeps its outline and fails only when it is decoded.
  for (size_t i = 41; i + 16 < scrambled.size(); ++i) scrambled[i] = static_cast<char>(i * 37);
  struct Damage {
    const char* name;
    std::string bytes;
    bool refusedAtLoad;
  };
  const Damage damages[] = {
      {"CutShort", whole.substr(0, whole.size() / 2), true},
      {"Garbage", std::string(300, '\x5a'), true},
      {"ScrambledData", scrambled, false},
  };
  for (const Damage& damage : damages) {
    std::ofstream(fixtureFolder / (std::string(damage.name) + ".png"), std::ios::binary)
        << damage.bytes;
    ImageHandle picture =
        kit->loadImage((std::string("Assets\\KitTestPictures\\") + damage.name + ".png").c_str());
    EXPECT_EQ(picture == NoHandle, damage.refusedAtLoad) << damage.name;
    // The same result is expected for a refused load, where the handle is NoHandle, and for a real
    // handle whose decoding failed, so callers see one kind of failure when drawing.
    EXPECT_EQ(kit->drawImage(0, 0, picture, false), -1) << damage.name;
    EXPECT_EQ(kit->drawStretched(0, 0, 8, 8, picture, false), -1) << damage.name;
    // A handle that was given out still has to be released, even though its picture cannot be
    // drawn.
    if (picture != NoHandle) {
      EXPECT_EQ(kit->releaseImage(picture), 0) << damage.name;
    }
    expectPixel(readBack(1, 1), Black, 0, damage.name);
  }
}

TEST(KeyMap, GameKeysMapToTheirSdlKeys) {
  EXPECT_EQ(KeyMap[KeyCode::Escape], SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(KeyMap[KeyCode::Space], SDL_SCANCODE_SPACE);
  EXPECT_EQ(KeyMap[KeyCode::Up], SDL_SCANCODE_UP);
  EXPECT_EQ(KeyMap[KeyCode::Down], SDL_SCANCODE_DOWN);
  EXPECT_EQ(KeyMap[KeyCode::Left], SDL_SCANCODE_LEFT);
  EXPECT_EQ(KeyMap[KeyCode::Right], SDL_SCANCODE_RIGHT);
  std::set<SDL_Scancode> seen;
  // insert reports false for a value already in the set, so two key codes sharing one scancode
  // fail here.
  for (const KeyCodeScancode& key : KeyCodeScancodes)
    EXPECT_TRUE(seen.insert(key.scancode).second) << "two codes for scancode " << key.scancode;
}

// Attaches a virtual pad, lets the kit see it plugged in, and returns it opened for setting.
SDL_Joystick* plugVirtualPad(SdlKit& kit, SDL_JoystickType type) {
  int device = SDL_JoystickAttachVirtual(type, 2, 12, 1);
  if (device < 0) return nullptr;
  kit.pumpMessages();
  return SDL_JoystickOpen(device);
}

void unplugVirtualPad(SdlKit& kit, SDL_Joystick* pad) {
  int device = 0;
  // Detaching takes a device index, while an open pad is known by its instance id, and indexes
  // shift as devices come and go. The search must come before the close, because the id is read
  // from the open pad.
  while (device < SDL_NumJoysticks() &&
         SDL_JoystickGetDeviceInstanceID(device) != SDL_JoystickInstanceID(pad))
    ++device;
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(device);
  // The kit learns of the removal here; without the pump the next test would begin with a pad
  // still counted.
  kit.pumpMessages();
}

TEST_F(SdlKitTest, GameControllerGivesButtonsAndStickWithDeadZone) {
  SDL_Joystick* pad = plugVirtualPad(*kit, SDL_JOYSTICK_TYPE_GAMECONTROLLER);
  if (pad == nullptr) GTEST_SKIP() << "no virtual pad: " << SDL_GetError();
  EXPECT_EQ(kit->padCount(), 1);
  EXPECT_EQ(kit->padMask(), 0);
  // A virtual controller's buttons are numbered A, B, X, Y, back, guide, start, ...
  SDL_JoystickSetVirtualButton(pad, 0, 1);
  SDL_JoystickSetVirtualButton(pad, 6, 1);
  kit->pumpMessages();
  // Button 0 (A) maps to Button3 and button 6 (start) to Button9. Both are let go afterwards so
  // that the masks below hold directions alone.
  EXPECT_EQ(kit->padMask(), PadBit::Button3 | PadBit::Button9);
  SDL_JoystickSetVirtualButton(pad, 0, 0);
  SDL_JoystickSetVirtualButton(pad, 6, 0);

  struct Case {
    Sint16 rawX, rawY;
    double deadZone;
    int x, y, mask;
  };
  // Travel past the dead zone is stretched to the full range of 1000. For 22118, 22118 / 32767 =
  // 0.675 and (0.675 - 0.35) / 0.65 = 0.5, so 500. For 9830 the share is 0.3, which is inside a
  // zone of 0.35 and gives 0, but gives 300 with no zone.
  const Case cases[] = {
      {9830, -9830, 0.35, 0, 0, 0},
      {32767, -32768, 0.35, 1000, -1000, PadBit::Right | PadBit::Up},
      {-22118, 22118, 0.35, -500, 500, PadBit::Left | PadBit::Down},
      {9830, 0, 0.0, 300, 0, PadBit::Right},
  };
  for (const Case& c : cases) {
    kit->setPadDeadZone(c.deadZone);
    SDL_JoystickSetVirtualAxis(pad, 0, c.rawX);
    SDL_JoystickSetVirtualAxis(pad, 1, c.rawY);
    kit->pumpMessages();
    int x = 0, y = 0;
    EXPECT_EQ(kit->padStick(&x, &y), 0);
    EXPECT_NEAR(x, c.x, 1) << c.rawX << " with dead zone " << c.deadZone;
    EXPECT_NEAR(y, c.y, 1) << c.rawY << " with dead zone " << c.deadZone;
    EXPECT_EQ(kit->padMask(), c.mask) << c.rawX << "," << c.rawY;
  }
  // The last case left the dead zone at 0, and the kit is shared with the tests that follow.
  kit->setPadDeadZone(0.35);

  unplugVirtualPad(*kit, pad);
  // Starting from 1 shows that padStick writes zeros once the pad is gone, rather than leaving the
  // outputs alone.
  int x = 1, y = 1;
  kit->padStick(&x, &y);
  EXPECT_EQ(kit->padCount(), 0);
  EXPECT_EQ(kit->padMask(), 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

// A pad pulled out mid-run leaves nothing held, and one plugged back in is read as before.
TEST_F(SdlKitTest, PadUnpluggedAndPluggedBackIsReadAgain) {
  SDL_Joystick* pad = plugVirtualPad(*kit, SDL_JOYSTICK_TYPE_GAMECONTROLLER);
  if (pad == nullptr) GTEST_SKIP() << "no virtual pad: " << SDL_GetError();
  kit->setPadDeadZone(0.35);
  SDL_JoystickSetVirtualButton(pad, 0, 1);
  SDL_JoystickSetVirtualAxis(pad, 1, 32767);
  kit->pumpMessages();
  ASSERT_EQ(kit->padMask(), PadBit::Button3 | PadBit::Down);

  // The button and the axis are still held when the pad goes, so nothing but the removal itself
  // can clear them.
  unplugVirtualPad(*kit, pad);
  int x = 1, y = 1;
  kit->padStick(&x, &y);
  EXPECT_EQ(kit->padCount(), 0);
  EXPECT_EQ(kit->padMask(), 0);
  EXPECT_EQ(y, 0);

  pad = plugVirtualPad(*kit, SDL_JOYSTICK_TYPE_GAMECONTROLLER);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  EXPECT_EQ(kit->padCount(), 1);
  EXPECT_EQ(kit->padMask(), 0);
  // A different button and the opposite direction are used this time, so state left over from the
  // first pad would show in the mask.
  SDL_JoystickSetVirtualButton(pad, 6, 1);
  SDL_JoystickSetVirtualAxis(pad, 1, -32768);
  kit->pumpMessages();
  EXPECT_EQ(kit->padMask(), PadBit::Button9 | PadBit::Up);
  kit->padStick(&x, &y);
  EXPECT_EQ(y, -1000);
  unplugVirtualPad(*kit, pad);
}

TEST_F(SdlKitTest, PlainJoystickGivesRawButtonsAndHat) {
  SDL_Joystick* pad = plugVirtualPad(*kit, SDL_JOYSTICK_TYPE_UNKNOWN);
  if (pad == nullptr) GTEST_SKIP() << "no virtual pad: " << SDL_GetError();
  // Without a controller layout the buttons go by number: raw button 2 gives Button3 and raw 8
  // gives Button9. The diagonal hat position sets two direction bits at once.
  SDL_JoystickSetVirtualButton(pad, 2, 1);
  SDL_JoystickSetVirtualButton(pad, 8, 1);
  SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_RIGHTUP);
  kit->pumpMessages();
  EXPECT_EQ(kit->padMask(), PadBit::Button3 | PadBit::Button9 | PadBit::Right | PadBit::Up);
  unplugVirtualPad(*kit, pad);
}

// Focus events of the test carry this mark; the display's own ones are kept out.
constexpr Sint32 TestFocusMark = 0x7e57;

// SDL drops an event when its filter returns 0. Focus changes without the mark are dropped, so the
// desktop cannot wake or stop the kit in the middle of a test; events of other kinds pass.
int keepOnlyTestFocusEvents(void*, SDL_Event* event) {
  bool focus =
      event->type == SDL_WINDOWEVENT && (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                         event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
  return !focus || event->window.data1 == TestFocusMark;
}

// A silent kit in a small window, for the tests of a kit's own start and end.
int startSmallKit(SdlKit& kit) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  WindowSettings settings;
  settings.width = 64;
  settings.height = 48;
  return startKitForTest(kit, settings);
}

// SDL_PushEvent copies the event into the queue, so the local one may go out of scope, and it may
// be called from the helper threads below.
void pushWindowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  event.window.data1 = TestFocusMark;
  SDL_PushEvent(&event);
}

TEST(SdlKitLifetime, LostFocusHoldsThePumpAndClosingIsFinal) {
  SdlKit kit;
  ASSERT_EQ(startSmallKit(kit), 0);

  SDL_SetEventFilter(keepOnlyTestFocusEvents, nullptr);
  // The turn after the focus went still runs, and keeps its picture for the window to show while
  // the game stands still.
  auto loseFocusAndRunOneTurn = [&] {
    // The pump that receives the loss still returns 0 and lets one turn run. The pump after that
    // is the one that waits.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_EQ(kit.pumpMessages(), 0);
    kit.clearDrawTarget();
    kit.present();
  };
  std::atomic<bool> focusGiven = false;
  loseFocusAndRunOneTurn();
  std::thread giver([&] {
    SDL_Delay(50);
    // The flag is set before the event is pushed. The other way round, the pump could return and
    // the test read the flag before this thread had set it.
    focusGiven = true;
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  });
  EXPECT_EQ(kit.pumpMessages(), 0);
  EXPECT_TRUE(focusGiven) << "the pump came back before focus returned";
  giver.join();

  loseFocusAndRunOneTurn();
  std::thread closer([] {
    SDL_Delay(50);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  // Quitting must end the wait as well, and the answer has to stay nonzero on the later pump, when
  // the quit event is already used up.
  EXPECT_NE(kit.pumpMessages(), 0);
  closer.join();
  EXPECT_NE(kit.pumpMessages(), 0);

  // The filter belongs to SDL as a whole, not to this kit, so it is taken off before other tests
  // run.
  SDL_SetEventFilter(nullptr, nullptr);
  kit.shutdown();
  // A second shutdown must do no harm, and calls after it must fail by their return values.
  kit.shutdown();
  EXPECT_NE(kit.present(), 0);
  EXPECT_EQ(kit.makeScreen(8, 8, true), NoHandle);
}

// While the game stands still for a lost focus, its window, uncovered or mapped again, shows its
// last picture again without a turn of the game. A thread of the test handles the window as
// another program would, and a verdict counts only when no turn was drawn meanwhile.
TEST(SdlKitLifetime, AnInactiveWindowShowsItsLastPictureAgainWhenUncovered) {
  struct Case {
    const char* what;
    void (OutsideView::*disturb)();
  };
  for (const Case& test : {Case{"unmapped and mapped again", &OutsideView::unmapAndMap},
                           Case{"covered and uncovered", &OutsideView::coverAndUncover}}) {
    SCOPED_TRACE(test.what);
    SdlKit kit;
    ASSERT_EQ(startSmallKit(kit), 0);
    SDL_SetEventFilter(keepOnlyTestFocusEvents, nullptr);
    // Held for a whole turn, so the other thread can neither read turnsRun halfway through one nor
    // reach its verdict while one is being drawn.
    std::mutex turnRunning;
    int turnsRun = 0;
    auto runTurn = [&] {
      std::lock_guard<std::mutex> lock(turnRunning);
      ++turnsRun;
      kit.clearDrawTarget();
      kit.drawBox(0, 0, 32, 24, makeColour(255, 0, 0), true);
      kit.drawBox(32, 24, 64, 48, makeColour(0, 0, 255), true);
      kit.present();
    };
    // This turn provides the reference picture, red in the top-left quarter and blue in the
    // bottom-right one, so that stale or blank contents differ from it.
    runTurn();
    int width = 0, height = 0;
    const std::vector<uint8_t> picture = readWindowPixels(&width, &height);
    ASSERT_FALSE(picture.empty());

    std::atomic<bool> focusGiven = false;
    // This text stands if each of the three tries was spoilt by a turn, so an undecided run fails
    // rather than passes.
    std::string verdict = "no try was left untouched by a turn";
    // The window id is taken in the capture, on the test's own thread, before the new thread
    // starts; the view of the window is then made on the thread that uses it.
    std::thread otherProgram([&, window = currentWindowId()] {
      OutsideView view(window);
      for (int attempt = 0; attempt < 3; ++attempt) {
        int turnsBefore = 0;
        {
          std::lock_guard<std::mutex> lock(turnRunning);
          turnsBefore = turnsRun;
        }
        (view.*test.disturb)();
        bool shown = false;
        // Redrawing happens at its own pace, so the window is polled with 20 ms between looks,
        // about ten seconds at the longest, and the wait ends at the first match.
        for (int poll = 0; poll < 500 && !shown; ++poll) {
          int seenWidth = 0, seenHeight = 0;
          shown = view.pixels(&seenWidth, &seenHeight) == picture;
          if (!shown) SDL_Delay(20);
        }
        std::lock_guard<std::mutex> lock(turnRunning);
        // If a turn ran since the count was taken, the picture could have come from that turn
        // rather than from the waiting kit, so this try proves nothing and another is made.
        if (turnsRun != turnsBefore) continue;  // not standing still yet
        verdict = shown ? "" : "the window did not show its last picture again";
        break;
      }
      // The flag goes up before focus returns, so the loop below sees it after the turn that
      // follows the waking pump and does not pump again.
      focusGiven = true;
      pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    });
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // The first pump takes the lost focus and lets a turn run; the next one holds here until the
    // other thread gives focus back. Turns run between the two, which is why the other thread
    // counts them.
    while (!focusGiven) {
      ASSERT_EQ(kit.pumpMessages(), 0);
      runTurn();
    }
    otherProgram.join();
    EXPECT_EQ(verdict, "");
    SDL_SetEventFilter(nullptr, nullptr);
    kit.shutdown();
  }
}

}  // namespace

// A turn's drawing is kept until present; a kit shut down before it must let it go undrawn.
TEST(SdlKitLifetime, DrawingKeptAtShutdownIsNeverDrawn) {
  SdlKit kit;
  ASSERT_EQ(startSmallKit(kit), 0);
  kit.clearDrawTarget();
  kit.drawBox(0, 0, 10, 10, makeColour(0, 255, 0), true);
  // The box is still waiting at this point. The calls after it must return without carrying it
  // out: -1 where they have a result, and nothing done by finishDrawing.
  kit.shutdown();
  EXPECT_EQ(kit.releaseModel(ModelHandle{0}), -1);
  kit.finishDrawing();
  EXPECT_EQ(kit.present(), -1);
}

// A window given another size than the game asked for after it opened (by a window manager) is
// no longer drawn into straight: the kit goes on in a back buffer of the game's size.
TEST(SdlKitLifetime, AWindowResizedAfterStartKeepsTheGamesBackBuffer) {
  SdlKit kit;
  ASSERT_EQ(startSmallKit(kit), 0);
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 96, 72);
  // A resize may be carried out later by the display, so the size is polled while the kit goes on
  // handling its events, for about one second at most.
  for (int i = 0; i < 50; ++i) {
    kit.pumpMessages();
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    if (width == 96) break;
    SDL_Delay(20);
  }
  for (int frame = 0; frame < 2; ++frame) {
    kit.clearDrawTarget();
    // The box touches the far corner of the 64 × 48 picture, where a wrong scale or offset moves
    // it the most.
    kit.drawBox(60, 40, 64, 48, makeColour(0, 255, 0), true);
    EXPECT_EQ(kit.present(), 0);
  }
  // The bound target is the game's 64 × 48 back buffer, with the box in its corner...
  expectPixel(readPixel(62, 46, 48), Green, 0, "the box in the back buffer's corner");
  expectPixel(readPixel(10, 10, 48), Black, 0, "the rest cleared");
  // ...and the window's last picture (kept behind the swap by the software rasteriser) shows it
  // scaled to the window's new size, the box in the window's corner.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Reading switches from the kit's target to the window's own buffer, which is 72 rows high, so
  // that height is used for the flip. At 96 / 64 = 1.5 the box covers columns 90 to 95 and rows 60
  // to 71, which holds 93,69 but not 60,42.
  glReadBuffer(GL_BACK);
  expectPixel(readPixel(93, 69, 72), Green, 0, "the box in the window's corner");
  expectPixel(readPixel(60, 42, 72), Black, 0, "where the box would be unscaled");
  kit.shutdown();
}
