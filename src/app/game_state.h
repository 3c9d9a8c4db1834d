#pragma once

#include <cstdint>

#include "app/frame_pacer.h"
#include "app/input.h"
#include "app/save_data.h"
#include "platform/kit.h"
#include "world/world_state.h"

enum class SceneId : int32_t {
  Splash = 0,
  Title = 1,
  Menu = 2,
  Settings = 3,
  RunSetup = 8,
  Inspection = 9,
  Driving = 10,
  Quit = 1000,
};

enum class DrivePhase : int32_t { Loading = 0, Running = 1, Results = 2, TutorialEnd = 10 };

constexpr int LogicalWidth = 1920;
constexpr int LogicalHeight = 1080;
constexpr int SceneImageSlots = 2;
constexpr int SheetImageSlots = 16;
constexpr int SceneSoundSlots = 16;
constexpr int NormalRunTutorialStep = 100;  // tutorialStep of a scored run

// Pictures and sounds of the current scene, loaded on its first turn and all released when the
// scene is left.
struct SceneResources {
  ImageHandle sceneImages[SceneImageSlots] = {NoHandle, NoHandle};
  ImageHandle sheetImages[SheetImageSlots] = {
      NoHandle, NoHandle, NoHandle, NoHandle, NoHandle, NoHandle, NoHandle, NoHandle,
      NoHandle, NoHandle, NoHandle, NoHandle, NoHandle, NoHandle, NoHandle, NoHandle};
  SoundHandle sceneSounds[SceneSoundSlots] = {
      NoHandle, NoHandle, NoHandle, NoHandle, NoHandle, NoHandle, NoHandle, NoHandle,
      NoHandle, NoHandle, NoHandle, NoHandle, NoHandle, NoHandle, NoHandle, NoHandle};
};

// Off-screen pictures every scene shares; they live until the process ends.
struct SharedScreens {
  ImageHandle compositionScreen =
      NoHandle;                           // 1920 × 1080 with alpha, drawn stretched to the window
  ImageHandle veilScreen = NoHandle;      // 1920 × 1080 with alpha, made black by each release
  ImageHandle snapshotScreen = NoHandle;  // window-sized copy of the back buffer
  ImageHandle leverNoticeImage = NoHandle;
};

// All state of the game, owned by runGame for the life of the process.
struct GameState {
  // Scene control
  SceneId scene = SceneId::Splash;
  int32_t frameInScene = -10;  // negative on a scene's load frame
  int32_t frameCycle = 0;      // 0..29; the game clock ticks on 0
  bool releasePending = false;
  FramePacer pacer;

  // Settings
  SaveData saveData;
  int32_t windowWidth = 1366;
  int32_t windowHeight = 768;

  // Input
  InputState input;
  bool padPresent = false;
  int32_t stickX = 0;
  int32_t stickY = 0;
  bool controlsFree = true;

  SharedScreens screens;
  SceneResources resources;

  // Front-end cursors
  int32_t menuCursor = 0;
  int32_t settingsCursor = 0;

  // Run selection
  int32_t tutorialStep = 0;
  int32_t courseNumber = 1;
  DrivePhase drivePhase = DrivePhase::Loading;

  WorldState world;
};

// Leaves the current scene: the new one loads on its first turn, and the old one's resources are
// released at the end of this turn. Quit only ends the loop.
void changeScene(GameState& game, SceneId next);
