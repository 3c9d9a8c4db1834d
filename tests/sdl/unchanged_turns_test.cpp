// The real kit may leave out the drawing and the swap of a turn whose picture is the one the
// window already shows. Whether it does must never show: the game is played twice through the
// same turns, with that off and then on, and the window's pixels must agree after every turn.

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/window_modes.h"
#include "drive/train.h"
#include "platform/forwarding_kit.h"
#include "platform/sdl/sdl_kit.h"
#include "start_kit.h"
#include "state/game_state.h"
#include "state/save_data.h"
#include "window_pixels.h"

namespace {

constexpr int32_t SmallestScreenMode = MaxScreenMode;
constexpr int TurnsPerSecond = 30;
// Far more than the play below takes; a run still going then has lost its way.
constexpr int MostTurns = 2'000;

// The real kit with the player's input and the clock replaced: the keys are those the script
// holds on the turn, no pad is present, and the clock reads the turn's own time, 33 or 34 ms
// after the one before, and never sleeps. Both runs so see exactly the same turns.
class ScriptedKit final : public ForwardingKit {
 public:
  explicit ScriptedKit(SdlKit& kit) : ForwardingKit(kit), kit_(kit) {}

  int start(const WindowSettings& settings) override { return startKitForTest(kit_, settings); }
  int milliseconds() override { return static_cast<int>(turn_ * 1000 / TurnsPerSecond); }
  void sleepMilliseconds(int) override {}
  int keyDown(int code) override { return code == heldKey_ ? 1 : 0; }
  int padMask() override { return 0; }
  int padCount() override { return 0; }
  int padStick(int* x, int* y) override {
    *x = *y = 0;
    return 0;
  }

  void beginTurn(int64_t turn, int heldKey) {
    turn_ = turn;
    heldKey_ = heldKey;
  }

 private:
  SdlKit& kit_;
  int64_t turn_ = 0;
  int heldKey_ = -1;
};

// One thing the player does: on the first turn at least `gap` turns after the cue before, before
// which `ready` holds (when there is one), `key` is held for that turn alone. With the gap of two
// at the least, a key is always up for a turn between two presses, so that each is seen as one. A
// cue without a key only waits. `jump`, when there is one, changes the game's record before that
// turn, to cut short a stretch that would only cost time.
struct Cue {
  const char* what;
  std::function<bool(const GameState&)> ready;
  int key = -1;
  int gap = 2;
  std::function<void(GameState&)> jump;
};

std::function<bool(const GameState&)> at(SceneId scene, int32_t frame) {
  return [=](const GameState& game) {
    return game.scene.id == scene && game.scene.frameInScene >= frame;
  };
}

std::function<bool(const GameState&)> inPhase(DrivePhase phase, int32_t frame) {
  return [=](const GameState& game) {
    return game.scene.id == SceneId::Driving && game.run.drivePhase == phase &&
           game.scene.frameInScene >= frame;
  };
}

// The cab's clock shows the time, on a course that is running.
std::function<bool(const GameState&)> clockAt(int32_t hour, int32_t minute, int32_t second) {
  return [=](const GameState& game) {
    const TrainState& train = game.driving.train;
    return game.scene.id == SceneId::Driving && game.run.drivePhase == DrivePhase::Running &&
           train.hour == hour && train.minute == minute && train.second == second;
  };
}

// The pause menu is open with its cursor on the entry.
std::function<bool(const GameState&)> pausedOn(int32_t entry) {
  return [=](const GameState& game) {
    return game.scene.id == SceneId::Driving && game.driving.train.pauseSelection == entry;
  };
}

// A course driven to its stop takes a minute and a half of turns, all alike for what is tested
// here; the train is put instead on its last metre, at a crawl with the brake full on, and stops
// within the platform. A tutorial run is put at its approach lesson, which such a stop ends.
void crawlToTheMarker(GameState& game) {
  TrainState& train = game.driving.train;
  train.distanceToStop = 3;
  train.speed = 3.0;
  train.brakeNotch = Train.serviceBrakeNotches;
  train.powerNotch = 0;
  if (game.run.tutorialStep != NormalRunTutorialStep) game.run.tutorialStep = 10;
}

// The play both runs follow: the front end, the tutorial run to its closing panels, then a scored
// course to the still end of its result.
std::vector<Cue> playScript() {
  std::vector<Cue> cues;
  auto cue = [&](const char* what, std::function<bool(const GameState&)> ready, int key = -1,
                 int gap = 2) {
    cues.push_back({what, std::move(ready), key, gap, nullptr});
  };
  // Long stretches of one still picture prove no more than their first few turns.
  auto skipAhead = [&](const char* what, std::function<bool(const GameState&)> ready,
                       int32_t frame) {
    cues.push_back(
        {what, std::move(ready), -1, 2, [=](GameState& game) { game.scene.frameInScene = frame; }});
  };
  auto stopAtTheMarker = [&](const char* what, std::function<bool(const GameState&)> ready) {
    cues.push_back({what, std::move(ready), -1, 2, crawlToTheMarker});
  };
  // The splash's logo fades in; a key fades it out, and the black after it is cut short.
  cue("the splash's logo is skipped", at(SceneId::Splash, 40), KeyCode::Space);
  skipAhead("the splash's black", at(SceneId::Splash, 122), 176);
  cue("the still title", at(SceneId::Title, 6), KeyCode::Space);
  cue("the still menu; its cursor moves down", at(SceneId::Menu, 6), KeyCode::Down);
  cue("the cursor moves to the settings", at(SceneId::Menu, 12), KeyCode::Down);
  cue("the settings are chosen", at(SceneId::Menu, 18), KeyCode::Space);
  cue("the settled settings; the cursor moves to the volume", at(SceneId::Settings, 32),
      KeyCode::Down);
  cue(
      "the volume goes down",
      [](const GameState& game) {
        return game.scene.id == SceneId::Settings && game.scene.frameInScene >= 38 &&
               game.cursors.settingsCursor == 1;
      },
      KeyCode::Left);
  cue("the settings are kept", at(SceneId::Settings, 44), KeyCode::Space);
  cue("the tutorial run is chosen", at(SceneId::Menu, 6), KeyCode::Space);
  // The train stands before departure, its clock ticking every second, and the first lesson's
  // panel comes over the desk.
  cue("the standing train's first lesson", clockAt(10, 59, 22));
  cue("the pause menu opens", nullptr, KeyCode::Escape, 10);
  cue("the still pause menu; its cursor moves to quit", pausedOn(0), KeyCode::Down, 8);
  cue("its cursor moves back to resume", pausedOn(1), KeyCode::Up, 6);
  cue("the run resumes", pausedOn(0), KeyCode::Escape, 6);
  stopAtTheMarker("the tutorial's last metre", pausedOn(NotPaused));
  // Each closing panel is laid over the one before on the kept composition.
  skipAhead("the tutorial's first closing panel", inPhase(DrivePhase::TutorialEnd, 20), 185);
  skipAhead("the second closing panel over the first", inPhase(DrivePhase::TutorialEnd, 200), 705);
  skipAhead("the splash is cut short", at(SceneId::Splash, 3), 176);
  cue("the title again", at(SceneId::Title, 3), KeyCode::Space);
  cue("the cursor moves to the scored run", at(SceneId::Menu, 3), KeyCode::Down);
  cue("the scored run is chosen", at(SceneId::Menu, 6), KeyCode::Space);
  stopAtTheMarker("the scored course's last metre", inPhase(DrivePhase::Running, 10));
  cue("the result screen", inPhase(DrivePhase::Results, 1));
  cue("the result's still end", inPhase(DrivePhase::Results, 185));
  return cues;
}

std::string sceneName(const GameState& game) {
  std::string name;
  switch (game.scene.id) {
    case SceneId::Splash:
      name = "splash";
      break;
    case SceneId::Title:
      name = "title";
      break;
    case SceneId::Menu:
      name = "menu";
      break;
    case SceneId::Settings:
      name = "settings";
      break;
    case SceneId::RunSetup:
    case SceneId::Inspection:
      name = "run set-up";
      break;
    case SceneId::Quit:
      name = "quit";
      break;
    case SceneId::Driving:
      switch (game.run.drivePhase) {
        case DrivePhase::Loading:
          name = "course loading";
          break;
        case DrivePhase::Running:
          name = game.driving.train.pauseSelection != NotPaused ? "pause menu"
                 : game.driving.train.speed > 0.0               ? "driving"
                                                                : "standing train";
          break;
        case DrivePhase::Results:
          name = "result screen";
          break;
        case DrivePhase::TutorialEnd:
          name = "tutorial's closing panels";
          break;
      }
      break;
  }
  return name + ", frame " + std::to_string(game.scene.frameInScene);
}

struct PlayedRun {
  std::vector<uint64_t> digests;    // the window's pixels after each turn, turn 1 first
  std::vector<std::string> scenes;  // what each turn drew, and after which cue
  std::vector<int64_t> cueTurns;    // the turn on which each cue of the script came
  std::string failure;              // why the run could not be played, empty when it was
};

// Writes the window's pixels as a picture, for a look at what the script reaches.
void savePicture(const std::filesystem::path& file) {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels = readWindowPixels(&width, &height);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 24,
                                                            width * 3, SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr) return;
  IMG_SavePNG(surface, file.c_str());
  SDL_FreeSurface(surface);
}

// Plays the script on a fresh kit and a fresh settings file in the smallest window.
// VELMAROD_TURN_PICTURES names a folder for the window's picture at each cue.
PlayedRun play(const std::vector<Cue>& script, bool skipUnchangedTurns,
               const std::filesystem::path& folder) {
  PlayedRun run;
  auto game = std::make_unique<GameState>();
  game->settings.saveDataPath = (folder / "savedata").string();
  SaveData settings;
  settings.screenMode = SmallestScreenMode;
  if (!save(settings, game->settings.saveDataPath)) {
    run.failure = "the settings file could not be written";
    return run;
  }
  const char* picturesFolder = std::getenv("VELMAROD_TURN_PICTURES");

  SdlKitOptions options;
  options.assetsParent = VELMAROD_BUILD_DIR;
  options.skipUnchangedTurns = skipUnchangedTurns;
  SdlKit sdlKit(options);
  ScriptedKit kit(sdlKit);
  if (!startUp(*game, kit)) {
    run.failure = "the game did not start";
    return run;
  }
  const WindowMode window = WindowModes[SmallestScreenMode];
  size_t next = 0;
  int64_t lastCueTurn = -2;
  for (int64_t turn = 1; next < script.size(); ++turn) {
    if (turn > MostTurns) {
      run.failure = std::string("the script never reached: ") + script[next].what;
      break;
    }
    if (!continueLoop(*game, kit)) {
      run.failure = std::string("the game ended before: ") + script[next].what;
      break;
    }
    int key = -1;
    const Cue& cue = script[next];
    if (turn - lastCueTurn >= cue.gap && (!cue.ready || cue.ready(*game))) {
      if (cue.jump) cue.jump(*game);
      key = cue.key;
      run.cueTurns.push_back(turn);
      lastCueTurn = turn;
      ++next;
    }
    kit.beginTurn(turn, key);
    // Named before the turn: the frame it draws, and the latest cue of the script.
    run.scenes.push_back(sceneName(*game) +
                         (next == 0 ? std::string(", before the first cue")
                                    : std::string(", after \"") + script[next - 1].what + "\""));
    runTurn(*game, kit);

    int width = 0, height = 0;
    run.digests.push_back(windowPixelsDigest(&width, &height));
    if (width != window.width || height != window.height) {
      run.failure = "turn " + std::to_string(turn) + " found a window of " + std::to_string(width) +
                    " x " + std::to_string(height);
      break;
    }
    if (picturesFolder && lastCueTurn == turn)
      savePicture(std::filesystem::path(picturesFolder) /
                  ((skipUnchangedTurns ? "on-" : "off-") + std::to_string(turn) + ".png"));
  }
  kit.shutdown();
  return run;
}

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmarod-turns-XXXXXX");
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

TEST(UnchangedTurns, SkippingThemLeavesEveryPictureAsItWas) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  const std::vector<Cue> script = playScript();

  const PlayedRun drawn = play(script, false, folder.path());
  ASSERT_EQ(drawn.failure, "") << "skipping off";
  const PlayedRun skipped = play(script, true, folder.path());
  ASSERT_EQ(skipped.failure, "") << "skipping on";

  // The same cues on the same turns: both runs played the same game.
  ASSERT_EQ(skipped.cueTurns, drawn.cueTurns);
  ASSERT_EQ(skipped.scenes.size(), drawn.scenes.size());
  for (size_t i = 0; i < drawn.scenes.size(); ++i)
    ASSERT_EQ(skipped.scenes[i], drawn.scenes[i]) << "turn " << i + 1;

  int mismatches = 0;
  for (size_t i = 0; i < drawn.digests.size() && mismatches < 10; ++i) {
    if (skipped.digests[i] == drawn.digests[i]) continue;
    ADD_FAILURE() << "turn " << i + 1 << " (" << drawn.scenes[i]
                  << ") shows another picture with skipping on";
    ++mismatches;
  }
}

}  // namespace
