#pragma once

// A player who knows the way: before each turn it looks at the game's state and sets the kit's
// keys and stick to take the next step of a plan through the menu. It needs no picture, so it
// finds its way when assets are missing, and it presses again whatever a screen ignored.

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "app/game.h"
#include "platform/headless/headless_kit.h"
#include "state/game_state.h"

enum class TourStop {
  Tutorial,       // the tutorial, paused and quit once it runs
  NormalRun,      // both courses driven to their stops, paused and resumed once on the way
  QuitRun,        // a normal run, paused and quit once it runs
  LeverSettings,  // the settings screen, saving the lever as the control type
  KeyboardSettings,
  BackToSplash,  // the menu's fourth entry
};

struct TourPlayer {
  std::vector<TourStop> plan;  // after the last stop the title's Escape quits the game
  size_t next = 0;             // the stop being made
  int heldKey = -1;
  int heldTurns = 0;
  bool pausedThisRun = false;
  SceneId lastScene = SceneId::Splash;
};

namespace tour {

constexpr int32_t MenuTutorial = 0, MenuNormalRun = 1, MenuSettings = 2, MenuBack = 3;
constexpr int32_t ControlTypeRow = 2;
constexpr int32_t PauseQuitEntry = 1;
constexpr int32_t LeverPower = 1000;  // P5
constexpr int32_t LeverBrake = -961;  // B8
constexpr int32_t LeverEmergency = -1000;

inline int32_t menuEntryFor(TourStop stop) {
  switch (stop) {
    case TourStop::Tutorial:
      return MenuTutorial;
    case TourStop::NormalRun:
    case TourStop::QuitRun:
      return MenuNormalRun;
    case TourStop::LeverSettings:
    case TourStop::KeyboardSettings:
      return MenuSettings;
    case TourStop::BackToSplash:
      return MenuBack;
  }
  return MenuBack;
}

inline int menuKey(int32_t cursor, int32_t wanted) {
  if (cursor == wanted) return KeyCode::Space;
  if (wanted == MenuBack) return cursor == MenuSettings ? KeyCode::Right : KeyCode::Down;
  return cursor < wanted ? KeyCode::Down : KeyCode::Up;
}

inline int settingsKey(const GameState& game, ControlType wanted) {
  if (game.cursors.settingsCursor < ControlTypeRow) return KeyCode::Down;
  const ControlType now = game.settings.saveData.controlType;
  if (now == wanted) return KeyCode::Space;
  return now < wanted ? KeyCode::Right : KeyCode::Left;
}

// Full power until the train could just stop before the marker at a firm brake, then the brake;
// a train that stood short gets going again.
inline bool wantsBrake(const TrainState& train) {
  constexpr double Deceleration = 0.8;  // m/s², below what B8 gives
  const double metresPerSecond = train.speed / 3.6;
  const double stopping = metresPerSecond * metresPerSecond / (2 * Deceleration) + 3;
  return train.distanceToStop <= stopping && (train.speed > 0.5 || train.distanceToStop <= 5);
}

inline int drivingKey(TourPlayer& player, const GameState& game, HeadlessKit& kit) {
  const TrainState& train = game.driving.train;
  const bool lever = game.settings.saveData.controlType == ControlType::Lever;
  if (game.run.drivePhase == DrivePhase::Results) return KeyCode::Space;
  if (game.run.drivePhase != DrivePhase::Running || game.scene.frameInScene < 30) return -1;

  const TourStop stop = player.plan[player.next];
  const bool quitting = stop != TourStop::NormalRun;
  if (train.pauseSelection != NotPaused) {
    if (!quitting) return KeyCode::Escape;
    return train.pauseSelection == PauseQuitEntry ? KeyCode::Space : KeyCode::Down;
  }
  if (!player.pausedThisRun && game.scene.frameInScene > 60) {
    player.pausedThisRun = true;
    return KeyCode::Escape;
  }

  const bool brake = wantsBrake(train);
  if (lever) {
    kit.stickYValue = brake ? LeverBrake : LeverPower;
    return -1;
  }
  if (brake) return train.powerNotch > 0 ? KeyCode::Up : train.brakeNotch < 8 ? KeyCode::Right : -1;
  return train.brakeNotch > 0 ? KeyCode::Left : train.powerNotch < 5 ? KeyCode::Down : -1;
}

inline int chooseKey(TourPlayer& player, const GameState& game, HeadlessKit& kit) {
  const bool planDone = player.next >= player.plan.size();
  switch (game.scene.id) {
    case SceneId::Title:
      return planDone ? KeyCode::Escape : KeyCode::Space;
    case SceneId::Menu:
      if (planDone) return KeyCode::Escape;
      return menuKey(game.cursors.menuCursor, menuEntryFor(player.plan[player.next]));
    case SceneId::Settings:
      return settingsKey(game, player.plan[player.next] == TourStop::LeverSettings
                                   ? ControlType::Lever
                                   : ControlType::Keyboard);
    case SceneId::Inspection:
      kit.stickYValue = LeverEmergency;
      return -1;
    case SceneId::Driving:
      return planDone ? -1 : drivingKey(player, game, kit);
    default:
      return -1;
  }
}

}  // namespace tour

// Sets the keys for the turn about to run. A stop is made once the game leaves the scene that
// carried it out: the menu for the settings or a return to the splash, the driving scene for a
// run.
inline void steerTour(TourPlayer& player, const GameState& game, HeadlessKit& kit) {
  const SceneId scene = game.scene.id;
  if (scene != player.lastScene) {
    const bool stopMade = (player.lastScene == SceneId::Settings) ||
                          (player.lastScene == SceneId::Driving) ||
                          (player.lastScene == SceneId::Menu && scene == SceneId::Splash);
    if (stopMade) player.next++;
    if (scene == SceneId::Driving) player.pausedThisRun = false;
    player.lastScene = scene;
  }
  if (scene != SceneId::Inspection && scene != SceneId::Driving) kit.stickYValue = 0;

  // One key at a time: down for two turns, then up for one.
  if (player.heldKey >= 0) {
    if (++player.heldTurns < 2) return;
    kit.keys[player.heldKey] = false;
    player.heldKey = -1;
    return;
  }
  const int key = tour::chooseKey(player, game, kit);
  if (key < 0) return;
  kit.keys[key] = true;
  player.heldKey = key;
  player.heldTurns = 0;
}

// What a tour saw, turn by turn.
struct TourRecord {
  std::set<SceneId> scenes;
  int resultScreens = 0;  // courses driven to a scored stop
  bool tutorialDriven = false;
  bool paused = false;
  bool quit = false;  // the game chose to end, rather than running out of turns
  int turns = 0;
};

// Starts the game on gameKit (the headless kit or one passing calls on to it) and lets the player
// steer it until the game quits or maxTurns have run; afterTurn sees the state after each turn.
template <class AfterTurn>
TourRecord runTour(TourPlayer& player, HeadlessKit& kit, Kit& gameKit, GameState& game,
                   int maxTurns, AfterTurn afterTurn) {
  TourRecord record;
  if (!startUp(game, gameKit)) return record;
  DrivePhase lastPhase = game.run.drivePhase;
  while (record.turns < maxTurns && continueLoop(game, gameKit)) {
    steerTour(player, game, kit);
    runTurn(game, gameKit);
    record.turns++;
    record.scenes.insert(game.scene.id);
    if (game.scene.id == SceneId::Driving) {
      const DrivePhase phase = game.run.drivePhase;
      if (phase == DrivePhase::Results && lastPhase != DrivePhase::Results) record.resultScreens++;
      if (phase == DrivePhase::Running && game.run.tutorialStep < NormalRunTutorialStep)
        record.tutorialDriven = true;
      if (game.driving.train.pauseSelection != NotPaused) record.paused = true;
      lastPhase = phase;
    }
    afterTurn();
  }
  record.quit = game.scene.id == SceneId::Quit;
  gameKit.shutdown();
  return record;
}
