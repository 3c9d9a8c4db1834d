// Random keys, pad bits and stick readings fed to the whole game for thousands of turns per case,
// mixed with stretches where a player who knows the way takes it somewhere (so that the random
// input also lands on course 2, the tutorial, the pause menu and the lever's inspection), and held
// keys long enough to wrap their counters. After every turn the game's state and its use of the
// kit must hold up. VELMAROD_INPUT_FUZZ_CASES and VELMAROD_INPUT_FUZZ_TURNS make a longer run.

#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>

#include "drive/train.h"
#include "scene_resources_support.h"
#include "tour_player.h"
#include "watching_kit.h"

namespace fs = std::filesystem;

namespace {

int fromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

struct Coverage {
  std::set<SceneId> scenes;
  std::set<int32_t> coursesDriven;
  bool tutorial = false;
  bool paused = false;
  bool results = false;
  bool counterWrapped = false;  // a hold counter reached its top and started over
  int64_t turns = 0;
};

constexpr int GameKeys[] = {KeyCode::Space, KeyCode::Escape, KeyCode::Up,
                            KeyCode::Down,  KeyCode::Left,   KeyCode::Right};
constexpr int PadBits[] = {PadBit::Down,    PadBit::Left,    PadBit::Right,
                           PadBit::Up,      PadBit::Button1, PadBit::Button2,
                           PadBit::Button3, PadBit::Button4, PadBit::Button9};
constexpr int LeverStops[] = {-1000, -961, -852, -750, -641, -531, -430, -320,
                              -211,  0,    239,  429,  612,  802,  1000};
constexpr TourStop TourStops[] = {TourStop::Tutorial,         TourStop::NormalRun,
                                  TourStop::QuitRun,          TourStop::LeverSettings,
                                  TourStop::KeyboardSettings, TourStop::BackToSplash};

int live(ImageHandle image) {
  return image == NoHandle ? 0 : 1;
}
template <class Handles>
int liveIn(const Handles& handles) {
  int count = 0;
  for (const auto handle : handles) count += handle == NoHandle ? 0 : 1;
  return count;
}

int liveCommonModels(const CommonTrackModels& common) {
  const ModelHandle models[] = {common.railModel, common.wallLeftModel, common.wallRightModel,
                                common.wallBothModel, common.poleModel};
  return liveIn(models);
}

// Everything that must hold after any turn, whatever the input was.
void checkTurn(const GameState& game, const HeadlessKit& kit, const WatchingKit& watch,
               int64_t turn) {
  SCOPED_TRACE("turn " + std::to_string(turn) + ", scene " +
               std::to_string(static_cast<int>(game.scene.id)));
  for (int32_t counter : game.input.keyCounters) ASSERT_TRUE(counter >= 0 && counter <= 1801);
  for (int32_t counter : game.input.padCounters) ASSERT_TRUE(counter >= 0 && counter <= 1801);
  ASSERT_TRUE(game.scene.frameCycle >= 0 && game.scene.frameCycle <= 29);
  const TrainState& train = game.driving.train;
  ASSERT_TRUE(train.brakeNotch >= 0 && train.brakeNotch <= EmergencyNotch) << train.brakeNotch;
  ASSERT_TRUE(train.powerNotch >= 0 && train.powerNotch <= Train.powerNotches) << train.powerNotch;
  ASSERT_EQ(watch.misuseCount, 0) << watch.misuses.front();

  // Every live picture and sound is held by a slot, so none has leaked; models are held by the
  // world's tables, which only the driving scene fills.
  const SharedScreens& screens = game.screens;
  const SceneResources& resources = game.resources;
  const int heldImages = live(screens.compositionScreen) + live(screens.deskScreen) +
                         live(screens.veilScreen) + live(screens.snapshotScreen) +
                         live(screens.leverNoticeImage) + liveIn(sceneImages(resources));
  ASSERT_EQ(kit.liveImages(), heldImages);
  ASSERT_EQ(kit.liveSounds(), liveIn(sceneSounds(resources)));
  const int commonModels = liveCommonModels(game.world.common);
  if (game.scene.id != SceneId::Driving) {
    ASSERT_EQ(kit.liveModels(), commonModels);
  }
  constexpr int MostCourseModels = 2 * TrackRingSlots + 2 * PlatformRingSlots + SceneryRecordCount +
                                   BackgroundModelCount + ArrivalPlatformModelCount + 2;
  ASSERT_LE(kit.liveModels(), commonModels + MostCourseModels);
}

void note(Coverage& coverage, const GameState& game) {
  coverage.turns++;
  coverage.scenes.insert(game.scene.id);
  for (int32_t counter : game.input.keyCounters) coverage.counterWrapped |= counter == 1801;
  for (int32_t counter : game.input.padCounters) coverage.counterWrapped |= counter == 1801;
  if (game.scene.id != SceneId::Driving) return;
  if (game.run.drivePhase == DrivePhase::Running) {
    coverage.coursesDriven.insert(game.run.courseNumber);
    coverage.tutorial |= game.run.tutorialStep < NormalRunTutorialStep;
  }
  coverage.paused |= game.driving.train.pauseSelection != NotPaused;
  coverage.results |= game.run.drivePhase == DrivePhase::Results;
}

// How the next stretch of turns is played.
enum class Stretch { RandomInput, Guided, LongHold, Still };

struct Fuzzer {
  std::mt19937 random;
  Stretch stretch = Stretch::Still;
  int turnsLeft = 0;
  int heldKey = -1;
  int heldPadBit = 0;
  TourPlayer guide = {};

  int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); }
  template <class T, size_t N>
  T pick(const T (&choices)[N]) {
    return choices[below(static_cast<int>(N))];
  }

  void startStretch(const GameState& game, HeadlessKit& kit) {
    for (bool& key : kit.keys) key = false;
    kit.padMaskValue = 0;
    const int kind = below(10);
    if (kind < 5) {
      stretch = Stretch::RandomInput;
      turnsLeft = 1 + below(below(2) ? 40 : 600);
    } else if (kind < 8) {
      stretch = Stretch::Guided;
      guide = TourPlayer{};
      guide.plan = {pick(TourStops)};
      guide.lastScene = game.scene.id;
      turnsLeft = 2000 + below(8000);
    } else if (kind < 9) {
      stretch = Stretch::LongHold;
      turnsLeft = 1700 + below(300);
      if (below(2)) {
        heldKey = pick(GameKeys);
        kit.keys[heldKey] = true;
      } else {
        heldPadBit = pick(PadBits);
        kit.padMaskValue = heldPadBit;
      }
    } else {
      stretch = Stretch::Still;
      turnsLeft = 1 + below(300);
    }
  }

  void randomTurn(HeadlessKit& kit) {
    for (int flips = below(3); flips > 0; --flips) {
      const int key = below(8) == 0 ? below(256) : pick(GameKeys);
      kit.keys[key] = !kit.keys[key];
    }
    if (below(4) == 0) kit.padMaskValue ^= pick(PadBits);
    if (below(50) == 0) kit.padMaskValue = below(1 << 16);
    if (below(6) == 0) {
      kit.stickXValue = below(3) == 0 ? below(2001) - 1000 : 0;
      kit.stickYValue = below(2) ? pick(LeverStops) : below(2001) - 1000;
    }
  }

  // Sets the input for the turn about to run.
  void steer(const GameState& game, HeadlessKit& kit) {
    if (--turnsLeft <= 0 || (stretch == Stretch::Guided && guide.next >= guide.plan.size()))
      startStretch(game, kit);
    switch (stretch) {
      case Stretch::RandomInput:
        randomTurn(kit);
        break;
      case Stretch::Guided:
        steerTour(guide, game, kit);
        break;
      case Stretch::LongHold:
      case Stretch::Still:
        break;
    }
  }
};

// One case: lives of the game, each from start-up until it quits, until the turns are used up.
void playCase(uint32_t seed, int turns, const fs::path& folder, Coverage& coverage) {
  Fuzzer fuzzer{.random = std::mt19937(seed)};
  const std::string saveDataPath = (folder / "savedata").string();
  // Some lives start from a settings file of random bytes.
  fs::remove(saveDataPath);
  if (fuzzer.below(3) == 0) {
    std::ofstream file(saveDataPath, std::ios::binary);
    for (int i = 0, length = fuzzer.below(60); i < length; ++i)
      file.put(static_cast<char>(fuzzer.below(256)));
  }
  int used = 0;
  while (used < turns) {
    HeadlessKit kit(fs::path(VELMAROD_ASSETS_DIR).parent_path().string());
    kit.padCountValue = fuzzer.below(3) == 0 ? 0 : 1;
    WatchingKit watch(kit);
    auto game = std::make_unique<GameState>();
    game->settings.saveDataPath = saveDataPath;
    ASSERT_TRUE(startUp(*game, watch));
    while (used < turns && continueLoop(*game, watch)) {
      fuzzer.steer(*game, kit);
      runTurn(*game, watch);
      ++used;
      checkTurn(*game, kit, watch, used);
      if (::testing::Test::HasFatalFailure()) {
        ADD_FAILURE() << "seed " << seed;
        return;
      }
      note(coverage, *game);
    }
    watch.shutdown();
    ++used;  // a life that quits at once still uses a turn
  }
}

TEST(InputFuzz, RandomInputKeepsTheGameAndItsHandlesSound) {
  const int cases = fromEnvironment("VELMAROD_INPUT_FUZZ_CASES", 6);
  const int turns = fromEnvironment("VELMAROD_INPUT_FUZZ_TURNS", 12000);
  const fs::path folder =
      fs::temp_directory_path() / ("velmarod-input-fuzz-" + std::to_string(getpid()));
  fs::create_directories(folder);
  Coverage coverage;
  for (int c = 0; c < cases && !HasFailure(); ++c)
    playCase(static_cast<uint32_t>(1000 + c), turns, folder, coverage);
  fs::remove_all(folder);

  // The random walk must have reached what it is meant to shake.
  EXPECT_EQ(coverage.scenes.size(), 8u) << "every scene and Quit";
  EXPECT_EQ(coverage.coursesDriven, (std::set<int32_t>{1, 2}));
  EXPECT_TRUE(coverage.tutorial);
  EXPECT_TRUE(coverage.paused);
  EXPECT_TRUE(coverage.results);
  EXPECT_TRUE(coverage.counterWrapped);
  std::printf("input fuzz: %d cases, %lld turns\n", cases, static_cast<long long>(coverage.turns));
}

}  // namespace
