#include <SDL_image.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "layouts/sun_light.h"
#include "pixels.h"
#include "platform/sdl/sdl_kit.h"
#include "start_kit.h"

namespace {

constexpr int Width = 320;
constexpr int Height = 240;
constexpr float Pi = 3.14159265f;

// Emissive only, so that the colour on the screen is the material's whatever the light.
constexpr const char* RedGlow = "\"red\" col(1 0 0 1) dif(0) amb(0) emi(1)";
constexpr const char* GreenGlow = "\"green\" col(0 1 0 1) dif(0) amb(0) emi(1)";
constexpr const char* BlueGlow = "\"blue\" col(0 0 1 1) dif(0) amb(0) emi(1)";

std::string modelText(const std::string& material, const std::string& vertices, int vertexCount,
                      const std::string& faces, int faceCount) {
  return "Metasequoia Document\nFormat Text Ver 1.1\nMaterial 1 {\n" + material +
         "\n}\nObject \"o\" {\nvisible 15\nvertex " + std::to_string(vertexCount) + " {\n" +
         vertices + "}\nface " + std::to_string(faceCount) + " {\n" + faces + "}\n}\nEof\n";
}

// A cube of the given half size around the model's origin.
std::string boxModel(const std::string& material, float half = 0.5f) {
  std::string vertices;
  for (int i = 0; i < 8; ++i)
    vertices += std::to_string(i & 1 ? half : -half) + " " + std::to_string(i & 2 ? half : -half) +
                " " + std::to_string(i & 4 ? half : -half) + "\n";
  const char* faces =
      "4 V(0 2 3 1) M(0)\n4 V(4 5 7 6) M(0)\n4 V(0 1 5 4) M(0)\n"
      "4 V(2 6 7 3) M(0)\n4 V(0 4 6 2) M(0)\n4 V(1 3 7 5) M(0)\n";
  return modelText(material, vertices, 8, faces, 6);
}

// A square in the z = 0 plane, 2 x 2, facing -z, with its picture's top-left at the top-left
// as seen from -z; clockwise as seen from there, or the other way round.
std::string squareModel(const std::string& material, bool clockwise = true) {
  const char* vertices = "-1 1 0\n1 1 0\n1 -1 0\n-1 -1 0\n";
  const char* face = clockwise ? "4 V(0 1 2 3) M(0) UV(0 0 1 0 1 1 0 1)\n"
                               : "4 V(0 3 2 1) M(0) UV(0 0 0 1 1 1 1 0)\n";
  return modelText(material, vertices, 4, face, 1);
}

// A bar from the origin 3 m along +z.
std::string barModel(const std::string& material) {
  std::string vertices;
  for (int i = 0; i < 8; ++i)
    vertices += std::string(i & 1 ? "0.3" : "-0.3") + (i & 2 ? " 0.3" : " -0.3") +
                (i & 4 ? " 3\n" : " 0\n");
  const char* faces =
      "4 V(0 2 3 1) M(0)\n4 V(4 5 7 6) M(0)\n4 V(0 1 5 4) M(0)\n"
      "4 V(2 6 7 3) M(0)\n4 V(0 4 6 2) M(0)\n4 V(1 3 7 5) M(0)\n";
  return modelText(material, vertices, 8, faces, 6);
}

class ModelRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kit = new SdlKit;
    WindowSettings settings;
    settings.width = Width;
    settings.height = Height;
    settings.caption = "model test";
    ASSERT_EQ(startKitForTest(*kit, settings), 0);
    char* base = SDL_GetBasePath();
    assetsFolder = std::filesystem::path(base) / "Assets";
    SDL_free(base);
    removeAssetsFolder = !std::filesystem::exists(assetsFolder);
    std::filesystem::create_directories(assetsFolder / "ModelRenderTest");
  }
  static void TearDownTestSuite() {
    kit->shutdown();
    delete kit;
    kit = nullptr;
    std::filesystem::remove_all(assetsFolder / "ModelRenderTest");
    if (removeAssetsFolder) std::filesystem::remove_all(assetsFolder);
  }
  void SetUp() override {
    kit->setDrawTarget(BackBuffer);
    kit->clearDrawTarget();
    kit->setClipRange(0.1f, 1000);
    kit->setCamera({0, 0, -5}, 0, 0, 0);
  }

  // Writes a model file under Assets and loads it through the kit.
  static ModelHandle load(const std::string& name, const std::string& text) {
    std::ofstream(assetsFolder / "ModelRenderTest" / name, std::ios::binary) << text;
    return kit->loadModel(("Assets\\ModelRenderTest\\" + name).c_str());
  }

  // Writes a square opaque picture of size texels a side under Assets, colourAt(x, y) at each.
  template <typename ColourAt>
  static bool savePicture(const std::string& name, int size, ColourAt colourAt) {
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const Pixel p = colourAt(x, y);
        auto* pixel = static_cast<uint8_t*>(picture->pixels) + y * picture->pitch + 4 * x;
        pixel[0] = p.red, pixel[1] = p.green, pixel[2] = p.blue, pixel[3] = 255;
      }
    const bool saved = IMG_SavePNG(picture, (assetsFolder / "ModelRenderTest" / name).c_str()) == 0;
    SDL_FreeSurface(picture);
    return saved;
  }

  // Reads a pixel of the back buffer, (x, y) from its top-left corner, once the kit has drawn
  // the models it queued.
  static Pixel readPixel(int x, int y) {
    kit->finishDrawing();
    return ::readPixel(x, y, Height);
  }

  static void expectPixel(int x, int y, Pixel expected, int tolerance = 2) {
    const std::string where = "at " + std::to_string(x) + ", " + std::to_string(y);
    ::expectPixel(readPixel(x, y), expected, tolerance, where.c_str());
  }

  static SdlKit* kit;
  static std::filesystem::path assetsFolder;
  static bool removeAssetsFolder;
};

SdlKit* ModelRenderTest::kit = nullptr;
std::filesystem::path ModelRenderTest::assetsFolder;
bool ModelRenderTest::removeAssetsFolder = false;

TEST_F(ModelRenderTest, BoxShowsItsColourWhereItStandsAndNothingElsewhere) {
  ModelHandle box = load("box.mqo", boxModel(RedGlow));
  ASSERT_NE(box, NoHandle);
  ASSERT_EQ(kit->drawModel(box), 0);
  // A 1 m box 4.5 m ahead, 60 degrees seen over 240 rows: about 46 pixels across.
  expectPixel(160, 120, Red);
  expectPixel(160 - 20, 120 - 20, Red);
  expectPixel(160 + 20, 120 + 20, Red);
  expectPixel(160 - 30, 120, Black);
  expectPixel(160 + 30, 120, Black);
  expectPixel(160, 120 - 30, Black);
  expectPixel(5, 5, Black);
  EXPECT_EQ(kit->releaseModel(box), 0);
}

TEST_F(ModelRenderTest, PlusXIsOnTheRightAndPlusYIsUp) {
  ModelHandle right = load("right.mqo", boxModel(RedGlow));
  ModelHandle up = load("up.mqo", boxModel(GreenGlow));
  kit->setModelPosition(right, {2, 0, 0});
  kit->setModelPosition(up, {0, 1.5f, 0});
  kit->drawModel(right);
  kit->drawModel(up);
  // 2 m right at 5 m: 2 / 5 * (1 / tan 30) * 120 = 83 pixels right of the centre.
  expectPixel(160 + 83, 120, Red);
  expectPixel(160 - 83, 120, Black);
  expectPixel(160, 120 - 62, Green);
  expectPixel(160, 120 + 62, Black);
  kit->releaseModel(right);
  kit->releaseModel(up);
}

TEST_F(ModelRenderTest, HeadingTurnsCameraAndModelsFromPlusZTowardPlusX) {
  ModelHandle ahead = load("ahead.mqo", boxModel(RedGlow));
  ModelHandle east = kit->copyModel(ahead);
  kit->setModelPosition(ahead, {0, 0, 5});
  kit->setModelPosition(east, {5, 0, 0});
  kit->setCamera({0, 0, 0}, 0, Pi / 2, 0);
  kit->drawModel(ahead);
  kit->drawModel(east);
  expectPixel(160, 120, Red);
  expectPixel(10, 120, Black);  // the box at +z is now to the left, out of sight

  // A bar along +z turned by (0, pi/2, 0) lies along +x, right in front of a camera that looks
  // along +z from x = 1.5; unturned it would pass 1.5 m to the camera's left.
  kit->clearDrawTarget();
  ModelHandle bar = load("bar.mqo", barModel(BlueGlow));
  kit->setCamera({1.5f, 0, -6}, 0, 0, 0);
  kit->setModelRotation(bar, {0, Pi / 2, 0});
  kit->drawModel(bar);
  expectPixel(160, 120, Blue);
  kit->clearDrawTarget();
  kit->setModelRotation(bar, {0, 0, 0});
  kit->drawModel(bar);
  expectPixel(160, 120, Black);
  for (ModelHandle model : {ahead, east, bar}) kit->releaseModel(model);
}

TEST_F(ModelRenderTest, VerticalAngleLooksUpAndClipRangeCutsFarModels) {
  ModelHandle box = load("high.mqo", boxModel(RedGlow));
  kit->setModelPosition(box, {0, 5, 0});
  kit->setCamera({0, 0, -5}, Pi / 4, 0, 0);
  kit->drawModel(box);
  expectPixel(160, 120, Red);

  kit->clearDrawTarget();
  kit->setModelPosition(box, {0, 0, 0});
  kit->setCamera({0, 0, -5}, 0, 0, 0);
  EXPECT_EQ(kit->setClipRange(0.1f, 4), 0);
  kit->drawModel(box);
  expectPixel(160, 120, Black);
  kit->releaseModel(box);
}

// Copies wholly outside the view are left out before they reach the rasteriser; one that only
// reaches into the view by its tip, turned so that its mesh lies off its origin, must still show.
TEST_F(ModelRenderTest, ModelsReachingIntoTheViewByAnEdgeAreStillDrawn) {
  ModelHandle bar = load("edge_bar.mqo", barModel(GreenGlow));
  struct Case {
    const char* what;
    Vec3 position;
    Vec3 rotation;
    int x, y;  // a pixel the tip covers
  };
  // At 5 m the view reaches about 3.85 m to either side and 2.9 m up and down.
  const Case cases[] = {
      {"left edge", {-6.5f, 0, 0}, {0, Pi / 2, 0}, 0, 120},
      {"right edge", {6.5f, 0, 0}, {0, -Pi / 2, 0}, 319, 120},
      {"top edge", {0, 5.6f, 0}, {Pi / 2, 0, 0}, 160, 0},
      {"close behind the camera, reaching forward below it", {0, -1, -6}, {0, 0, 0}, 160, 220},
  };
  for (const Case& c : cases) {
    kit->clearDrawTarget();
    kit->setModelPosition(bar, c.position);
    kit->setModelRotation(bar, c.rotation);
    kit->drawModel(bar);
    SCOPED_TRACE(c.what);
    expectPixel(c.x, c.y, Green);
  }
  kit->releaseModel(bar);
}

// A screen clears its depth only once a model has been drawn into it; a model drawn after a
// clear must never be hidden by what was drawn before it.
TEST_F(ModelRenderTest, ClearingAScreenAfterModelsForgetsTheirDepth) {
  ModelHandle box = load("screen_box.mqo", boxModel(RedGlow));
  ImageHandle screen = kit->makeScreen(Width, Height, true);
  ASSERT_NE(screen, NoHandle);
  kit->setDrawTarget(screen);
  kit->clearDrawTarget();
  kit->setModelPosition(box, {0, 0, 0});
  kit->drawModel(box);
  kit->clearDrawTarget();
  kit->clearDrawTarget();  // a second clear with nothing drawn between
  kit->setModelPosition(box, {0, 0, 20});
  kit->drawModel(box);
  expectPixel(160, 120, Red);
  kit->setDrawTarget(BackBuffer);
  kit->releaseImage(screen);
  kit->releaseModel(box);
}

TEST_F(ModelRenderTest, NearerModelHidesFartherWhicheverIsDrawnFirst) {
  ModelHandle nearBox = load("near.mqo", boxModel(GreenGlow));
  ModelHandle farBox = load("far.mqo", boxModel(RedGlow, 2));
  kit->setModelPosition(farBox, {0, 0, 5});
  for (bool nearFirst : {true, false}) {
    kit->clearDrawTarget();
    kit->drawModel(nearFirst ? nearBox : farBox);
    kit->drawModel(nearFirst ? farBox : nearBox);
    expectPixel(160, 120, Green);
    // The near box reaches 23 pixels from the centre, the far one 52.
    expectPixel(160 + 38, 120, Red);
  }
  kit->releaseModel(nearBox);
  kit->releaseModel(farBox);
}

// A face shows its front only; one marked as seen from both sides shows its back too, lit as
// brightly as its front.
TEST_F(ModelRenderTest, FacesShowTheirFrontUnlessMarkedForBothSides) {
  const std::string matte = "\"matte\" col(1 1 1 1) dif(1) amb(0) emi(0)";
  const std::string sheet = matte + " dbls(1)";
  struct Case {
    const char* file;
    const std::string& material;
    bool clockwise;  // as the camera sees it, so the front faces the camera
    bool shown;
  };
  const Case cases[] = {
      {"front.mqo", matte, true, true},
      {"back.mqo", matte, false, false},
      {"sheet_front.mqo", sheet, true, true},
      {"sheet_back.mqo", sheet, false, true},
  };
  int frontBrightness = -1;
  for (const Case& c : cases) {
    kit->clearDrawTarget();
    ModelHandle square = load(c.file, squareModel(c.material, c.clockwise));
    kit->drawModel(square);
    const int brightness = readPixel(160, 120).red;
    kit->releaseModel(square);
    if (!c.shown) {
      EXPECT_EQ(brightness, 0) << c.file;
      continue;
    }
    if (frontBrightness < 0) frontBrightness = brightness;
    EXPECT_EQ(brightness, frontBrightness) << c.file;
  }
  // Lit from above and from the camera's side, but not head-on.
  EXPECT_GT(frontBrightness, 40);
  EXPECT_LT(frontBrightness, 200);
}

// Each face is lit by the world's sun: its material's light from all around, and more the
// straighter it faces the sun, whichever way the model is turned; a lamp glows whatever it faces.
TEST_F(ModelRenderTest, FacesAreLitByHowTheyFaceTheSun) {
  const std::string grey = "\"grey\" col(0.5 0.5 0.5 1) dif(0.8) amb(0.6) emi(0)";
  const std::string white = "\"white\" col(1 1 1 1) dif(0.8) amb(0.6) emi(0)";
  const std::string lamp = "\"lamp\" col(0.5 0.5 0.5 1) dif(0) amb(0) emi(1)";
  // A textured face takes its colour from the picture, a plain mid grey here.
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 128, 128, 128, 255));
  ASSERT_EQ(IMG_SavePNG(picture, (assetsFolder / "ModelRenderTest" / "grey.png").c_str()), 0);
  SDL_FreeSurface(picture);
  const std::string painted = "\"painted\" col(1 1 1 1) dif(0.8) amb(0.6) emi(0) tex(\"grey.png\")";
  const float* s = Sun.direction;
  const float sideways[3] = {s[2], 0, -s[0]};  // level, at right angles to the sun
  struct Case {
    const char* name;
    const std::string& material;
    std::array<float, 3> facing;  // the square's front, in the world
    float brightness;             // of the material's colour
  };
  const Case cases[] = {
      {"toward", grey, {s[0], s[1], s[2]}, Sun.ambient + Sun.diffuse},
      {"away", grey, {-s[0], -s[1], -s[2]}, Sun.ambient},
      {"sideways", grey, {sideways[0], sideways[1], sideways[2]}, Sun.ambient},
      {"half", grey, {0, 0, -1}, Sun.ambient - Sun.diffuse * s[2]},
      {"full", white, {s[0], s[1], s[2]}, 1},  // never brighter than full colour
      {"lamp away", lamp, {-s[0], -s[1], -s[2]}, 1},
      {"painted toward", painted, {s[0], s[1], s[2]}, Sun.ambient + Sun.diffuse},
      {"painted away", painted, {-s[0], -s[1], -s[2]}, Sun.ambient},
  };
  for (const Case& c : cases) {
    std::array<float, 3> f = c.facing;
    const float length = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (float& v : f) v /= length;
    // The square faces -z; turned about x then y its front faces f, and the camera looks at it
    // from 5 m out along f.
    const float pitch = std::asin(f[1]), heading = std::atan2(-f[0], -f[2]);
    ModelHandle square = load(std::string(c.name) + ".mqo", squareModel(c.material));
    kit->setModelRotation(square, {pitch, heading, 0});
    kit->setCamera({5 * f[0], 5 * f[1], 5 * f[2]}, -pitch, heading, 0);
    kit->clearDrawTarget();
    kit->drawModel(square);
    const float colour = &c.material == &white     ? 1.0f
                         : &c.material == &painted ? 128 / 255.0f
                                                   : 0.5f;
    const int expected = static_cast<int>(std::lround(255 * std::min(colour * c.brightness, 1.0f)));
    EXPECT_NEAR(readPixel(160, 120).red, expected, 2) << c.name;
    kit->releaseModel(square);
  }
}

// Blending faces go over every opaque face drawn with them, so the glass shows the box behind it
// even when the box is drawn after it.
TEST_F(ModelRenderTest, HalfTransparentMaterialBlendsOverWhatIsBehind) {
  ModelHandle back = load("back.mqo", boxModel(BlueGlow, 2));
  ModelHandle glass =
      load("glass.mqo", squareModel("\"glass\" col(1 0 0 0.5) dif(0) amb(0) emi(1)"));
  kit->setModelPosition(back, {0, 0, 5});
  kit->setModelPosition(glass, {0, 0, 0});
  for (bool glassFirst : {false, true}) {
    kit->clearDrawTarget();
    kit->drawModel(glassFirst ? glass : back);
    kit->drawModel(glassFirst ? back : glass);
    expectPixel(160, 120, {128, 0, 127}, 3);
  }
  kit->releaseModel(back);
  kit->releaseModel(glass);
}

// A drawn model shows where it stood when it was drawn, in the target it was drawn into, however
// it is moved or released afterwards.
TEST_F(ModelRenderTest, AModelShowsAsItWasWhenDrawnWhateverFollows) {
  ModelHandle box = load("moved.mqo", boxModel(GreenGlow));
  ImageHandle screen = kit->makeScreen(Width, Height, false);
  ASSERT_NE(screen, NoHandle);
  kit->setDrawTarget(screen);
  kit->clearDrawTarget();
  kit->setModelPosition(box, {-2, 0, 0});
  kit->drawModel(box);
  kit->setDrawTarget(BackBuffer);
  kit->setModelPosition(box, {2, 0, 0});
  kit->drawModel(box);
  kit->setModelPosition(box, {0, 0, 0});
  kit->releaseModel(box);
  // Two units to a side lie 83 pixels from the centre at this distance.
  expectPixel(160 + 83, 120, Green);
  expectPixel(160, 120, Black);
  expectPixel(160 - 83, 120, Black);
  kit->setDrawTarget(screen);
  expectPixel(160 - 83, 120, Green);
  expectPixel(160 + 83, 120, Black);
  kit->releaseImage(screen);
}

TEST_F(ModelRenderTest, TextureBesideTheModelIsMappedWithVDownward) {
  // 8 x 8, quarters red, green (top) and blue, white (bottom).
  ASSERT_TRUE(savePicture("quarters.png", 8, [](int x, int y) {
    return y < 4 ? (x < 4 ? Red : Green) : (x < 4 ? Blue : White);
  }));

  ModelHandle square = load(
      "painted.mqo", squareModel("\"p\" col(1 1 1 1) dif(0) amb(0) emi(1) tex(\"quarters.png\")"));
  kit->setCamera({0, 0, -2}, 0, 0, 0);
  kit->drawModel(square);
  // The 2 m square at 2 m fills the height; each quarter's middle is 30 rows from the centre.
  expectPixel(160 - 30, 120 - 30, Red, 8);
  expectPixel(160 + 30, 120 - 30, Green, 8);
  expectPixel(160 - 30, 120 + 30, Blue, 8);
  expectPixel(160 + 30, 120 + 30, White, 8);
  kit->releaseModel(square);
}

// Far off, a finely painted face shows its picture's average colour instead of whichever of its
// texels a pixel's centre happens to fall on, so that it does not shimmer as it moves.
TEST_F(ModelRenderTest, FarTexturesShowTheirAverageColour) {
  // 128 x 128 in squares of 4 texels, red and green.
  ASSERT_TRUE(savePicture("checks.png", 128,
                          [](int x, int y) { return (x / 4 + y / 4) % 2 == 0 ? Red : Green; }));
  ModelHandle square = load(
      "checked.mqo", squareModel("\"c\" col(1 1 1 1) dif(0) amb(0) emi(1) tex(\"checks.png\")"));
  // About 9 pixels across, some 15 texels to a pixel, so that the pixels' centres do not all
  // fall at one place in the pattern.
  kit->setCamera({0, 0, -47}, 0, 0, 0);
  kit->drawModel(square);
  for (int dx = -2; dx <= 1; ++dx)
    for (int dy = -2; dy <= 1; ++dy) expectPixel(160 + dx, 120 + dy, {128, 128, 0}, 24);
  kit->releaseModel(square);
}

// An opaque texture is filtered where anything using it is near; one that nothing nearer than
// 200 m uses takes the nearest texel, which costs the software rasteriser a quarter of the reads.
TEST_F(ModelRenderTest, OnlyFarOpaqueTexturesGoUnfiltered) {
  // Two texels, red on the left and green on the right, stretched over the window's height.
  ASSERT_TRUE(savePicture("halves.png", 2, [](int x, int) { return x < 1 ? Red : Green; }));
  struct Case {
    const char* what;
    float half;  // of the square's side, in metres, seen from twice as far
    bool filtered;
  };
  const Case cases[] = {{"near", 1, true}, {"just inside 200 m", 99, true}, {"far", 400, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const std::string h = std::to_string(c.half);
    const std::string vertices = "-" + h + " " + h + " 0\n" + h + " " + h + " 0\n" + h + " -" + h +
                                 " 0\n-" + h + " -" + h + " 0\n";
    ModelHandle square =
        load("halves.mqo", modelText("\"h\" col(1 1 1 1) dif(0) amb(0) emi(1) tex(\"halves.png\")",
                                     vertices, 4, "4 V(0 1 2 3) M(0) UV(0 0 1 0 1 1 0 1)\n", 1));
    kit->setCamera({0, 0, -2 * c.half}, 0, 0, 0);
    kit->drawModel(square);
    // Beside the seam between the two texels: a blend of both when filtered, else one of them.
    expectPixel(159, 120, c.filtered ? Pixel{130, 125, 0} : Red, c.filtered ? 12 : 2);
    expectPixel(160, 120, c.filtered ? Pixel{125, 130, 0} : Green, c.filtered ? 12 : 2);
    kit->releaseModel(square);
  }
}

TEST_F(ModelRenderTest, CopiesOutliveTheirSourceAndReleasedHandlesStayDead) {
  ModelHandle source = load("shared.mqo", boxModel(RedGlow));
  ModelHandle copy = kit->copyModel(source);
  ASSERT_NE(copy, NoHandle);
  ASSERT_NE(copy, source);
  EXPECT_EQ(kit->releaseModel(source), 0);
  // The freed slot goes to a new copy, yet the released handle must not reach it.
  ModelHandle second = kit->copyModel(copy);
  ASSERT_NE(second, NoHandle);
  for (ModelHandle dead : {source, ModelHandle{NoHandle}}) {
    EXPECT_EQ(kit->copyModel(dead), NoHandle);
    EXPECT_EQ(kit->releaseModel(dead), -1);
    EXPECT_EQ(kit->setModelPosition(dead, {1, 2, 3}), -1);
    EXPECT_EQ(kit->setModelRotation(dead, {1, 2, 3}), -1);
    EXPECT_EQ(kit->drawModel(dead), -1);
  }
  EXPECT_EQ(kit->drawModel(copy), 0);
  expectPixel(160, 120, Red);
  kit->releaseModel(copy);
  kit->clearDrawTarget();
  EXPECT_EQ(kit->drawModel(second), 0);
  expectPixel(160, 120, Red);
  kit->releaseModel(second);
}

TEST_F(ModelRenderTest, ReleasedHandleStaysDeadThroughThousandsOfCopies) {
  ModelHandle source = load("churn.mqo", boxModel(RedGlow));
  ModelHandle released = kit->copyModel(source);
  kit->releaseModel(released);
  // A course copies and releases models for every metre of track.
  int revived = 0;
  for (int churn = 0; churn < 5000; ++churn) {
    ModelHandle copy = kit->copyModel(source);
    if (kit->setModelPosition(released, {0, 0, 0}) == 0) revived++;
    kit->releaseModel(copy);
  }
  EXPECT_EQ(revived, 0);
  kit->releaseModel(source);
}

TEST_F(ModelRenderTest, MissingOrBrokenFilesGiveNoHandle) {
  EXPECT_EQ(kit->loadModel("Assets\\ModelRenderTest\\missing.mqo"), NoHandle);
  EXPECT_EQ(load("broken.mqo", "Metasequoia Document\nFormat Text Ver 1.1\n"), NoHandle);
  EXPECT_EQ(kit->loadModel("Assets\\..\\outside.mqo"), NoHandle);
  EXPECT_EQ(kit->loadModel(nullptr), NoHandle);
}

}  // namespace
