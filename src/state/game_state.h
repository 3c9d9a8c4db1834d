#pragma once

#include <cstdint>
#include <string>

#include "platform/kit.h"
#include "state/driving_records.h"
#include "state/input.h"
#include "state/save_data.h"
#include "state/scene_control.h"
#include "state/scene_resources.h"
#include "state/world_records.h"

enum class DrivePhase : int32_t { Loading = 0, Running = 1, Results = 2, TutorialEnd = 10 };

constexpr int LogicalWidth = 1920;
constexpr int LogicalHeight = 1080;
constexpr int NormalRunTutorialStep = 100;  // tutorialStep of a scored run

// The player's settings and the window they opened.
struct Settings {
  SaveData saveData;
  // Read at start-up and written by the settings screen; empty for none, when the record as it
  // stands is used and nothing is written (a replay's settings, or a game with no data folder).
  std::string saveDataPath = SaveDataFile;
  SaveData startUpSaveData;  // as start-up found it, before a missing pad sets the keyboard
  int32_t windowWidth = 1366;
  int32_t windowHeight = 768;
};

// Off-screen pictures every scene shares; they live until the process ends.
struct SharedScreens {
  ImageHandle compositionScreen =
      NoHandle;                           // 1920 × 1080 with alpha, drawn stretched to the window
  ImageHandle veilScreen = NoHandle;      // 1920 × 1080 with alpha, made black by each release
  ImageHandle snapshotScreen = NoHandle;  // window-sized copy of the back buffer
  ImageHandle deskScreen = NoHandle;      // window-sized with alpha: the driver's desk of the run
  ImageHandle leverNoticeImage = NoHandle;
};

struct FrontEndCursors {
  int32_t menuCursor = 0;
  int32_t settingsCursor = 0;
};

// What the player chose to drive. The menu and the run set-up choose it, the result screen moves
// it on to the second course. This courseNumber is the one that counts: the driving scene's own
// copy is taken from it when a course loads and is never written anywhere else.
struct RunSelection {
  int32_t tutorialStep = 0;  // 0..14 in a tutorial run, NormalRunTutorialStep in a scored run
  int32_t courseNumber = 1;
  DrivePhase drivePhase = DrivePhase::Loading;
};

// All state of the game, owned by runGame for the life of the process; each group belongs to the
// code named beside it.
struct GameState {
  SceneControl scene;  // the loop and scene changes
  Settings settings;   // the settings file and start-up
  InputState input;    // the loop's input chores
  SharedScreens screens;
  SceneResources resources;  // each scene's own, emptied by the release step
  FrontEndCursors cursors;   // the menu and settings screens
  RunSelection run;
  WorldState world;      // the course's world
  DrivingState driving;  // the train and the run on the course being driven
};
