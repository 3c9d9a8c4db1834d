// Frame costs on the real kit: a front-end frame, the game's whole turn on the title screen and
// the whole turn of the driving scene along each real course, whole and by part. Run with
// --window=1920x1080 for the large window (the default is 1366x768) and --drive-frames=N to drive
// only the first N frames of each course. Every timed frame waits for the rasteriser to finish,
// so the numbers are honest.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game.h"
#include "bench_support.h"
#include "platform/forwarding_kit.h"
#include "platform/sdl/sdl_kit_factory.h"
#include "state/game_state.h"
#include "state/save_data.h"

namespace {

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

// The game started on a kit that is already open, so its settings must ask for the window the
// kit has; null when that window is none of the game's sizes.
std::unique_ptr<GameState> startGame(Kit& kit) {
  SaveData settings;
  settings.screenMode = screenModeFor(window);
  if (settings.screenMode < 0 || !save(settings)) return nullptr;
  auto game = std::make_unique<GameState>();
  if (!startUp(*game, kit)) return nullptr;
  return game;
}

// The game on the title screen, started once: the splash takes 180 turns and the title composes
// itself on its first.
GameState* titleGame(Kit& kit) {
  static std::unique_ptr<GameState> game;
  if (game) return game.get();
  game = startGame(kit);
  if (!game) return nullptr;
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

// ---- Driving a course ----------------------------------------------------------------------

// More frames than either course takes at the held speed, so that a stuck train ends the run.
constexpr int MostCourseFrames = 4000;
// --drive-frames=N stops each drive after N frames, for a quick look at one stretch.
int driveFrames = MostCourseFrames;

// Which parts of the driving frame reach the real kit: dropping some shows what the others cost.
enum DrivingParts : int {
  SkyPart = 1 << 0,
  ModelsPart = 1 << 1,
  CabPart = 1 << 2,  // the cab display and its compose
  WholeFrame = SkyPart | ModelsPart | CabPart,
};

// The real kit, never sleeping, that drops the draws of the parts left out. The cab is everything
// drawn into the composition screen and that screen's compose; the sky is the one opaque stretch
// onto the back buffer.
class PartsKit final : public ForwardingKit {
 public:
  using ForwardingKit::ForwardingKit;
  void sleepMilliseconds(int) override {}

  void show(int parts, ImageHandle composition) {
    composition_ = composition;
    dropCab_ = !(parts & CabPart);
    dropSky_ = !(parts & SkyPart);
    dropModels_ = !(parts & ModelsPart);
  }

  int setDrawTarget(ImageHandle target) override {
    target_ = target;
    return ForwardingKit::setDrawTarget(target);
  }
  int clearDrawTarget() override { return intoCab() ? 0 : ForwardingKit::clearDrawTarget(); }
  int drawImage(int x, int y, ImageHandle image, bool transparent) override {
    return intoCab() ? 0 : ForwardingKit::drawImage(x, y, image, transparent);
  }
  int drawRectImage(int x, int y, int sourceX, int sourceY, int width, int height,
                    ImageHandle image, bool transparent) override {
    if (intoCab()) return 0;
    return ForwardingKit::drawRectImage(x, y, sourceX, sourceY, width, height, image, transparent);
  }
  int drawRectRotated(int x, int y, int sourceX, int sourceY, int width, int height, float pivotX,
                      float pivotY, double scale, double angle, ImageHandle image,
                      bool transparent) override {
    if (intoCab()) return 0;
    return ForwardingKit::drawRectRotated(x, y, sourceX, sourceY, width, height, pivotX, pivotY,
                                          scale, angle, image, transparent);
  }
  int drawLineAA(float x1, float y1, float x2, float y2, Colour colour, float thickness) override {
    return intoCab() ? 0 : ForwardingKit::drawLineAA(x1, y1, x2, y2, colour, thickness);
  }
  int drawStretched(int x1, int y1, int x2, int y2, ImageHandle image, bool transparent) override {
    const bool compose = image == composition_;
    if ((compose && dropCab_) || (!compose && !transparent && dropSky_)) return 0;
    return ForwardingKit::drawStretched(x1, y1, x2, y2, image, transparent);
  }
  int drawModel(ModelHandle model) override {
    return dropModels_ ? 0 : ForwardingKit::drawModel(model);
  }

 private:
  bool intoCab() const { return dropCab_ && target_ == composition_; }

  ImageHandle composition_ = NoHandle;
  ImageHandle target_ = BackBuffer;
  bool dropCab_ = false;
  bool dropSky_ = false;
  bool dropModels_ = false;
};

PartsKit& partsKit() {
  static PartsKit kit(*realKit);
  return kit;
}

// The game that drives the courses, started once.
GameState* drivingGame(Kit& kit) {
  static std::unique_ptr<GameState> game = startGame(kit);
  return game.get();
}

// Processor time of all the process's threads, the rasteriser's included: on a machine that
// others share it tells the frame's work apart from the wait for a turn on a core.
double processorMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The real course driven from its start to its stop marker at the held speed: every running frame
// of the game's turn, presented, timed alone. The frames are the numbers that count; the time of
// the whole drive only says how long it took.
void DrivingCourse(benchmark::State& state, int32_t course, int parts) {
  PartsKit& kit = partsKit();
  GameState* game = drivingGame(kit);
  if (game == nullptr) {
    state.SkipWithError("the game did not start in a window of its sizes");
    return;
  }
  kit.show(WholeFrame, game->screens.compositionScreen);
  loadCourse(*game, kit, course);
  if (game->run.drivePhase != DrivePhase::Running || game->world.common.railModel == NoHandle) {
    state.SkipWithError("the course did not load");
    return;
  }
  kit.show(parts, game->screens.compositionScreen);
  // The train stands at the platform first, while the rasteriser compiles what it needs.
  for (int i = 0; i < WarmUpFrames; ++i) driveTurn(*game, kit, 0.0);

  std::vector<double> frames;
  frames.reserve(MostCourseFrames);
  std::vector<double> processorTimes;
  processorTimes.reserve(MostCourseFrames);
  for (auto _ : state) {
    frames.clear();
    processorTimes.clear();
    while (game->driving.train.distanceToStop > 0 &&
           static_cast<int>(frames.size()) < driveFrames) {
      const double processorStart = processorMilliseconds();
      const auto start = std::chrono::steady_clock::now();
      driveTurn(*game, kit, HeldSpeed);
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      frames.push_back(took.count());
      processorTimes.push_back(processorMilliseconds() - processorStart);
    }
  }
  kit.show(WholeFrame, game->screens.compositionScreen);
  if (frames.empty()) {
    state.SkipWithError("the train did not move");
    return;
  }
  std::sort(frames.begin(), frames.end());
  std::sort(processorTimes.begin(), processorTimes.end());
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["median_ms"] = percentile(frames, 0.5);
  state.counters["p95_ms"] = percentile(frames, 0.95);
  state.counters["worst_ms"] = frames.back();
  state.counters["cpu_median_ms"] = percentile(processorTimes, 0.5);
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

struct DrivingPartsVariant {
  const char* name;
  int parts;
};
constexpr DrivingPartsVariant DrivingPartsVariants[] = {
    {"whole", WholeFrame},       {"without_cab", SkyPart | ModelsPart},
    {"models_only", ModelsPart}, {"cab_only", CabPart},
    {"sky_only", SkyPart},       {"bare", 0},  // clears, present and the game's own work
};

void registerBenchmarks() {
  auto timed = [](benchmark::internal::Benchmark* bench) {
    bench->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(MinSecondsPerRun);
  };
  timed(benchmark::RegisterBenchmark("EmptyFrame", EmptyFrame));
  timed(benchmark::RegisterBenchmark("FrontEndFrame", FrontEndFrame));
  timed(benchmark::RegisterBenchmark("TitleTurn", TitleTurn));
  // A drive is a thousand frames already; one is enough, and the frames give the statistics.
  for (int32_t course : {1, 2}) {
    for (const DrivingPartsVariant& variant : DrivingPartsVariants) {
      const std::string name = "DrivingCourse/" + std::to_string(course) + "/" + variant.name;
      benchmark::RegisterBenchmark(name.c_str(), DrivingCourse, course, variant.parts)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Iterations(1)
          ->Repetitions(1);
    }
  }
}

// Takes --window=WIDTHxHEIGHT and --drive-frames=N out of the arguments; false when one is
// malformed.
bool readOwnArguments(int& argc, char** argv) {
  constexpr std::string_view WindowPrefix = "--window=";
  constexpr std::string_view DriveFramesPrefix = "--drive-frames=";
  int kept = 1;
  bool valid = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with(WindowPrefix)) {
      valid &=
          std::sscanf(argv[i] + WindowPrefix.size(), "%dx%d", &window.width, &window.height) == 2 &&
          window.width > 0 && window.height > 0;
    } else if (argument.starts_with(DriveFramesPrefix)) {
      valid &= std::sscanf(argv[i] + DriveFramesPrefix.size(), "%d", &driveFrames) == 1 &&
               driveFrames > 0 && driveFrames <= MostCourseFrames;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return valid;
}

}  // namespace

int main(int argc, char** argv) {
  if (!readOwnArguments(argc, argv)) {
    std::fprintf(stderr, "usage: %s [--window=WIDTHxHEIGHT] [--drive-frames=N] [benchmark flags]\n",
                 argv[0]);
    return 2;
  }
  registerBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  WorkingFolder folder;
  if (!folder.made()) return 1;

  SdlKitOptions options;
  options.presentWaitsForDrawing = true;
  // Every frame is drawn, the repeated ones too: these time what drawing costs.
  options.skipUnchangedTurns = false;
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
  return status;
}
