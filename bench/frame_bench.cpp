// Frame costs on the real kit: a front-end frame, the game's whole turn on the title screen and
// the 3-D load of a driving scene. Run with --window=1920x1080 for the large window; the default
// is 1366x768. Every timed frame waits for the rasteriser to finish, so the numbers are honest.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/game_state.h"
#include "app/save_data.h"
#include "platform/forwarding_kit.h"
#include "platform/sdl/sdl_kit_factory.h"

namespace {

struct WindowSize {
  int width = 1366;
  int height = 768;
};

WindowSize window;
Kit* realKit = nullptr;  // made to wait for the rasteriser at every present

// The rasteriser compiles its shader variants on the first frames that need them.
constexpr int WarmUpFrames = 30;

// The real kit's present waits until the drawing is done, so a frame ends with it.
void finishFrame(Kit& kit) {
  kit.present();
  kit.pumpMessages();
}

// The real kit that never sleeps, so that a turn is timed without the pacer's wait.
class UnpacedKit final : public ForwardingKit {
 public:
  using ForwardingKit::ForwardingKit;
  void sleepMilliseconds(int) override {}
};

// ---- Front end -----------------------------------------------------------------------------

struct FrontEndPictures {
  ImageHandle composition = NoHandle;
  ImageHandle menu = NoHandle;
  ImageHandle highlights = NoHandle;
};

const FrontEndPictures& frontEndPictures() {
  static FrontEndPictures pictures;
  if (pictures.composition == NoHandle) {
    pictures.composition = realKit->makeScreen(LogicalWidth, LogicalHeight, true);
    pictures.menu = realKit->loadImage("Assets\\Image\\Menu.png");
    pictures.highlights = realKit->loadImage("Assets\\Image\\MenuMap.png");
  }
  return pictures;
}

// The menu as it is drawn every turn: picture and highlight composed at 1920 × 1080, then
// stretched over the window.
void drawMenuFrame(Kit& kit, const FrontEndPictures& pictures) {
  kit.setDrawTarget(BackBuffer);
  kit.clearDrawTarget();
  kit.setDrawTarget(pictures.composition);
  kit.setBlendMode(BlendMode::None, 255);
  kit.drawImage(0, 0, pictures.menu, false);
  kit.drawRectImage(260, 535, 0, 200, 1400, 190, pictures.highlights, true);
  kit.setDrawTarget(BackBuffer);
  kit.drawStretched(0, 0, window.width, window.height, pictures.composition, false);
  finishFrame(kit);
}

void FrontEndFrame(benchmark::State& state) {
  const FrontEndPictures& pictures = frontEndPictures();
  if (pictures.menu == NoHandle || pictures.highlights == NoHandle) {
    state.SkipWithError("the menu pictures are missing");
    return;
  }
  for (int i = 0; i < WarmUpFrames; ++i) drawMenuFrame(*realKit, pictures);
  for (auto _ : state) drawMenuFrame(*realKit, pictures);
}

// ---- Whole turn ----------------------------------------------------------------------------

struct WindowedMode {
  int width;
  int height;
  int32_t screenMode;
};

// The game's windowed sizes and the settings value that picks each.
constexpr WindowedMode WindowedModes[] = {
    {1920, 1080, 1}, {1600, 900, 2}, {1366, 768, 3}, {1280, 720, 4}};

// The game on the title screen, started once: the splash takes 180 turns and the title composes
// itself on its first.
GameState* titleGame(Kit& kit) {
  static std::unique_ptr<GameState> game;
  if (game) return game.get();
  // The kit is already open, so the settings must ask for the window it has.
  SaveData settings;
  settings.screenMode = -1;
  for (const WindowedMode& mode : WindowedModes)
    if (mode.width == window.width && mode.height == window.height)
      settings.screenMode = mode.screenMode;
  if (settings.screenMode < 0 || !save(settings)) return nullptr;
  game = std::make_unique<GameState>();
  if (!startUp(*game, kit)) return nullptr;
  while (game->scene.id != SceneId::Title || game->scene.frameInScene <= 0) {
    if (!continueLoop(*game, kit)) return nullptr;
    runTurn(*game, kit);
  }
  return game.get();
}

void TitleTurn(benchmark::State& state) {
  static UnpacedKit kit(*realKit);
  GameState* game = titleGame(kit);
  if (game == nullptr) {
    state.SkipWithError("the game did not reach the title screen in a window of its sizes");
    return;
  }
  for (auto _ : state) {
    if (!continueLoop(*game, kit)) {
      state.SkipWithError("the game left the title screen");
      return;
    }
    runTurn(*game, kit);
  }
}

// ---- Driving scene load --------------------------------------------------------------------

constexpr float TrackHeight = 8.0f;  // the elevated track's rail level above the ground
constexpr Vec3 DriverEye{0.0f, TrackHeight + 1.6f, 0.0f};
constexpr int RailSlices = 200;
constexpr int SideRailSlices = 96;  // the first course's side track
constexpr int PoleCount = 7;
constexpr int TreeCount = 30;
constexpr int PlatformSlices = 120;

// The first course's buildings, where its start stretch places them.
struct BuildingPlace {
  const char* path;
  Vec3 position;
};
constexpr BuildingPlace BuildingPlaces[] = {
    {"Assets\\Model\\Object\\1_0.mqo", {-24, 0, 50}},
    {"Assets\\Model\\Object\\1_1.mqo", {-36, 0, 70}},
    {"Assets\\Model\\Object\\CommonBldg1.mqo", {-48, 3, 143.5f}},
    {"Assets\\Model\\Object\\CommonBldg2.mqo", {-56, 3, 150}},
    {"Assets\\Model\\Object\\CommonBldg1.mqo", {-48, 3, 159.5f}},
    {"Assets\\Model\\Object\\CommonBldg2.mqo", {-56, 3, 166}},
    {"Assets\\Model\\Object\\0_2.mqo", {-56, 3, 200}},
    {"Assets\\Model\\Object\\0_3.mqo", {-56, 0, 175}},
    {"Assets\\Model\\Object\\0_4.mqo", {-18, 0, 165}},
    {"Assets\\Model\\Object\\0_5.mqo", {-220, 0, 240}},
    {"Assets\\Model\\Object\\CommonBldg3.mqo", {-30, 0, 317}},
    {"Assets\\Model\\Object\\CommonBldg3.mqo", {-30, 0, 339}},
    {"Assets\\Model\\Object\\CommonBldg4.mqo", {-31, 0, 354}},
    {"Assets\\Model\\Object\\CommonBldg3.mqo", {-30, 0, 391}},
    {"Assets\\Model\\Object\\CommonBldg4.mqo", {-31, 0, 398}},
};
constexpr const char* PlatformPaths[] = {
    "Assets\\Model\\Platform_01.mqo",     "Assets\\Model\\Platform_02_High.mqo",
    "Assets\\Model\\Platform_02_Low.mqo", "Assets\\Model\\Platform_03_High.mqo",
    "Assets\\Model\\Platform_03_Low.mqo",
};

// The scene's parts, as bits, so that each can be timed alone.
enum DrivingPart : int {
  Sky = 1 << 0,
  Rails = 1 << 1,
  Poles = 1 << 2,
  Trees = 1 << 3,
  Platforms = 1 << 4,
  Buildings = 1 << 5,
  Cab = 1 << 6,
  Ground = 1 << 7,  // the floor and the background hills
  Course = Rails | Poles | Trees | Platforms | Buildings | Ground,
  WholeFrame = Sky | Course | Cab,
};

struct ModelGroup {
  DrivingPart part;
  std::vector<ModelHandle> models;
};

struct DrivingScene {
  ImageHandle sky = NoHandle;
  ImageHandle cab = NoHandle;
  ImageHandle composition = NoHandle;
  std::vector<ModelGroup> groups;
  bool complete = false;
};

// Places copies of one loaded model; false when the file did not load.
template <typename Placement>
bool placeCopies(Kit& kit, ModelGroup& group, const char* path, int count, Placement placeOf) {
  const ModelHandle source = kit.loadModel(path);
  if (source == NoHandle) return false;
  for (int i = 0; i < count; ++i) {
    const ModelHandle copy = i == 0 ? source : kit.copyModel(source);
    kit.setModelPosition(copy, placeOf(i));
    group.models.push_back(copy);
  }
  return true;
}

// The first course's start as the driver sees it: 200 m of track and its side track, a station,
// poles, trees, the course's buildings, the floor and the hills.
const DrivingScene& drivingScene() {
  static DrivingScene scene;
  if (!scene.groups.empty()) return scene;
  Kit& kit = *realKit;
  scene.sky = kit.loadImage("Assets\\Image\\Background.png");
  scene.cab = kit.loadImage("Assets\\Image\\Cab.png");
  scene.composition = kit.makeScreen(LogicalWidth, LogicalHeight, true);
  bool loaded = scene.sky != NoHandle && scene.cab != NoHandle;

  ModelGroup rails{Rails, {}};
  loaded &= placeCopies(kit, rails, "Assets\\Model\\Rail.mqo", RailSlices, [](int i) {
    return Vec3{0, TrackHeight, static_cast<float>(i)};
  });
  ModelGroup poles{Poles, {}};
  loaded &= placeCopies(kit, poles, "Assets\\Model\\Pole.mqo", PoleCount, [](int i) {
    return Vec3{0, TrackHeight, 30.0f * i};
  });
  ModelGroup trees{Trees, {}};
  loaded &= placeCopies(kit, trees, "Assets\\Model\\Object\\Tree.mqo", TreeCount, [](int i) {
    return Vec3{i % 2 == 0 ? -12.0f : 14.0f, 0, 6.5f * i};
  });
  ModelGroup platforms{Platforms, {}};
  const int platformKinds = static_cast<int>(std::size(PlatformPaths));
  for (int kind = 0; kind < platformKinds; ++kind) {
    // One station of 120 m beside the track, each kind a stretch of it.
    const int count = PlatformSlices / platformKinds;
    loaded &= placeCopies(kit, platforms, PlatformPaths[kind], count, [=](int i) {
      return Vec3{-4.65f, TrackHeight, 40.0f + static_cast<float>(kind * count + i)};
    });
  }
  loaded &= placeCopies(kit, rails, "Assets\\Model\\Rail.mqo", SideRailSlices, [](int i) {
    return Vec3{3.5f, TrackHeight, static_cast<float>(i)};
  });
  ModelGroup buildings{Buildings, {}};
  for (const BuildingPlace& place : BuildingPlaces)
    loaded &= placeCopies(kit, buildings, place.path, 1, [&](int) { return place.position; });
  ModelGroup ground{Ground, {}};
  loaded &= placeCopies(kit, ground, "Assets\\Model\\Floor_01.mqo", 1, [](int) {
    return Vec3{0, 0, 0};
  });
  // The hills stand 800 m ahead, and turned copies 400 m ahead at either side.
  loaded &= placeCopies(kit, ground, "Assets\\Model\\Background.mqo", 3, [](int i) {
    return i == 0 ? Vec3{0, 0, 800} : Vec3{i == 1 ? -500.0f : 500.0f, 0, 400};
  });
  if (ground.models.size() == 4) {
    kit.setModelRotation(ground.models[2], {0, -1.5707964f, 0});
    kit.setModelRotation(ground.models[3], {0, 1.5707964f, 0});
  }
  scene.groups = {rails, poles, trees, platforms, buildings, ground};
  scene.complete = loaded;
  return scene;
}

void drawDrivingFrame(Kit& kit, const DrivingScene& scene, int parts, int width, int height) {
  kit.clearDrawTarget();
  kit.setBlendMode(BlendMode::None, 255);
  if (parts & Sky) kit.drawStretched(0, 0, width, height, scene.sky, false);
  kit.setClipRange(0.1f, 1000.0f);
  kit.setCamera(DriverEye, 0, 0, 0);
  for (const ModelGroup& group : scene.groups) {
    if (!(parts & group.part)) continue;
    for (ModelHandle model : group.models) kit.drawModel(model);
  }
  if (parts & Cab) kit.drawStretched(0, 0, width, height, scene.cab, true);
}

// Sky, course and cab drawn straight onto the window's back buffer.
void DrivingFrame(benchmark::State& state, int parts) {
  const DrivingScene& scene = drivingScene();
  if (!scene.complete) {
    state.SkipWithError("the driving scene's pictures or models are missing");
    return;
  }
  Kit& kit = *realKit;
  auto frame = [&] {
    kit.setDrawTarget(BackBuffer);
    drawDrivingFrame(kit, scene, parts, window.width, window.height);
    finishFrame(kit);
  };
  for (int i = 0; i < WarmUpFrames; ++i) frame();
  for (auto _ : state) frame();
}

// The same frame drawn at 1920 × 1080 in the composition screen, then stretched over the window,
// as the front end does.
void ComposedDrivingFrame(benchmark::State& state) {
  const DrivingScene& scene = drivingScene();
  if (!scene.complete) {
    state.SkipWithError("the driving scene's pictures or models are missing");
    return;
  }
  Kit& kit = *realKit;
  auto frame = [&] {
    kit.setDrawTarget(BackBuffer);
    kit.clearDrawTarget();
    kit.setDrawTarget(scene.composition);
    drawDrivingFrame(kit, scene, WholeFrame, LogicalWidth, LogicalHeight);
    kit.setDrawTarget(BackBuffer);
    kit.setBlendMode(BlendMode::None, 255);
    kit.drawStretched(0, 0, window.width, window.height, scene.composition, false);
    finishFrame(kit);
  };
  for (int i = 0; i < WarmUpFrames; ++i) frame();
  for (auto _ : state) frame();
}

// Only clearing and presenting: what every frame costs before it draws anything.
void EmptyFrame(benchmark::State& state) {
  Kit& kit = *realKit;
  auto frame = [&] {
    kit.setDrawTarget(BackBuffer);
    kit.clearDrawTarget();
    finishFrame(kit);
  };
  for (int i = 0; i < WarmUpFrames; ++i) frame();
  for (auto _ : state) frame();
}

// Software rendering runs on other threads, so only the wall clock tells the frame's cost.
constexpr double MinSecondsPerRun = 2.0;

struct DrivingFrameVariant {
  const char* name;
  int parts;
};
constexpr DrivingFrameVariant DrivingFrameVariants[] = {
    {"whole", WholeFrame},         {"sky_only", Sky},
    {"course_only", Course},       {"cab_only", Cab},
    {"rails_only", Rails},         {"poles_only", Poles},
    {"trees_only", Trees},         {"platforms_only", Platforms},
    {"buildings_only", Buildings}, {"ground_only", Ground},
};

void registerBenchmarks() {
  auto timed = [](benchmark::internal::Benchmark* bench) {
    bench->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(MinSecondsPerRun);
  };
  timed(benchmark::RegisterBenchmark("EmptyFrame", EmptyFrame));
  timed(benchmark::RegisterBenchmark("FrontEndFrame", FrontEndFrame));
  timed(benchmark::RegisterBenchmark("TitleTurn", TitleTurn));
  for (const DrivingFrameVariant& variant : DrivingFrameVariants) {
    const std::string name = std::string("DrivingFrame/") + variant.name;
    timed(benchmark::RegisterBenchmark(name.c_str(), DrivingFrame, variant.parts));
  }
  timed(benchmark::RegisterBenchmark("ComposedDrivingFrame", ComposedDrivingFrame));
}

// Takes --window=WIDTHxHEIGHT out of the arguments; false when it is malformed.
bool readWindowArgument(int& argc, char** argv) {
  constexpr const char* Prefix = "--window=";
  int kept = 1;
  bool valid = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], Prefix, std::strlen(Prefix)) != 0) {
      argv[kept++] = argv[i];
      continue;
    }
    valid =
        std::sscanf(argv[i] + std::strlen(Prefix), "%dx%d", &window.width, &window.height) == 2 &&
        window.width > 0 && window.height > 0;
  }
  argc = kept;
  return valid;
}

}  // namespace

int main(int argc, char** argv) {
  if (!readWindowArgument(argc, argv)) {
    std::fprintf(stderr, "usage: %s [--window=WIDTHxHEIGHT] [benchmark flags]\n", argv[0]);
    return 2;
  }
  registerBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  // The game writes its settings file into the working directory; keep it out of the caller's.
  std::string workTemplate = (std::filesystem::temp_directory_path() / "velmarod-bench-XXXXXX");
  if (mkdtemp(workTemplate.data()) == nullptr) {
    std::perror("cannot make a working directory");
    return 1;
  }
  const std::filesystem::path callerDirectory = std::filesystem::current_path();
  std::filesystem::current_path(workTemplate);

  SdlKitOptions options;
  options.presentWaitsForDrawing = true;
  std::unique_ptr<Kit> kit = makeSdlKit(options);
  WindowSettings settings;
  settings.width = window.width;
  settings.height = window.height;
  settings.caption = "Velmarod benchmarks";
  int status = 1;
  if (kit->start(settings) == 0) {
    realKit = kit.get();
    benchmark::AddCustomContext("window",
                                std::to_string(window.width) + "x" + std::to_string(window.height));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kit->shutdown();
    status = 0;
  }
  std::filesystem::current_path(callerDirectory);
  std::error_code ignored;
  std::filesystem::remove_all(workTemplate, ignored);
  return status;
}
