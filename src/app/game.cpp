/*
 * Runs the game from start-up to shutdown: settings and window first, then the shared pictures,
 * then turn after turn until continueLoop says stop. Each turn reads input before the scene's code
 * runs and releases a left scene's resources after it. All state travels in one GameState, which
 * startUp must fill before the first turn.
 */
#include "app/game.h"

#include <memory>

#include "app/release_step.h"
#include "app/scene_dispatch.h"
#include "app/window_modes.h"
#include "layouts/asset_manifest.h"
#include "state/game_state.h"
#include "world/world_state.h"

namespace {

constexpr int FallbackScreenMode = 3;  // for a damaged or foreign settings file

// A stored mode of -1, or one above MaxScreenMode, picks WindowModes[3] instead of reading outside
// the table.
WindowMode windowModeFor(int32_t screenMode) {
  if (screenMode < 0 || screenMode > MaxScreenMode) return WindowModes[FallbackScreenMode];
  return WindowModes[screenMode];
}

}  // namespace

bool startUp(GameState& game, Kit& kit) {
  Settings& settings = game.settings;
  // With an empty path the save data already in the record stands, which is how replaySession
  // supplies its own.
  if (!settings.saveDataPath.empty()) loadOrCreate(settings.saveData, settings.saveDataPath);
  // Copied before the keyboard fallback below can change controlType; the journal header is
  // written from this copy.
  settings.startUpSaveData = settings.saveData;

  const WindowMode mode = windowModeFor(settings.saveData.screenMode);
  settings.windowWidth = mode.width;
  settings.windowHeight = mode.height;
  WindowSettings window;
  window.width = mode.width;
  window.height = mode.height;
  window.fullScreen = mode.fullScreen;
  window.caption = "Velmarod";
  window.iconPath = Asset::WindowIcon.path;
  if (kit.start(window) != 0) return false;

  kit.setDrawTarget(BackBuffer);
  loadCommonTrackModels(game.world.common, kit);
  game.screens.veilScreen = kit.makeScreen(LogicalWidth, LogicalHeight, true);
  game.screens.snapshotScreen = kit.makeScreen(settings.windowWidth, settings.windowHeight, false);
  game.screens.compositionScreen = kit.makeScreen(LogicalWidth, LogicalHeight, true);
  game.screens.deskScreen = kit.makeScreen(settings.windowWidth, settings.windowHeight, true);
  game.screens.leverNoticeImage = kit.loadImage(Asset::LeverNotice.path);

  // Without a pad at start-up the game plays by keyboard whatever the file says; the file keeps
  // its value until the player saves the settings.
  game.input.padPresent = kit.padCount() >= 1;
  if (!game.input.padPresent) settings.saveData.controlType = ControlType::Keyboard;
  return true;
}

bool continueLoop(const GameState& game, Kit& kit) {
  // The tests stop at the first failure, and Quit comes last, so the turn that chose Quit is still
  // presented.
  return kit.present() == 0 && kit.pumpMessages() == 0 && kit.clearDrawTarget() == 0 &&
         game.scene.id != SceneId::Quit;
}

void runTurn(GameState& game, Kit& kit) {
  startFrame(game.scene.pacer, kit.milliseconds());
  updateCounters(game.input, kit);
  kit.clearDrawTarget();

  const int volume = masterVolume(game.settings.saveData);
  for (SoundHandle sound : sceneSounds(game.resources))
    if (sound != NoHandle) kit.setSoundVolume(sound, volume);

  readStick(game.input, kit, game.settings.saveData.controlType);

  runScene(game, kit);
  // Comes after the scene's code, so a release requested during this turn is carried out in it.
  if (game.scene.releasePending) releaseSceneResources(game, kit);
  advanceFrameCounters(game.scene);
  kit.present();

  // The clock is read again after drawing, so the turn's own work shortens the wait; a late turn
  // does not sleep.
  const int32_t wait = frameWait(game.scene.pacer, kit.milliseconds());
  if (wait > 0) kit.sleepMilliseconds(wait);
}

int runGame(Kit& kit, GameState& game) {
  if (!startUp(game, kit)) return -1;
  while (continueLoop(game, kit)) runTurn(game, kit);
  kit.shutdown();
  return 0;
}

int runGame(Kit& kit) {
  // Held on the heap: with the world and driving groups the record outgrows a comfortable stack.
  auto game = std::make_unique<GameState>();
  return runGame(kit, *game);
}
