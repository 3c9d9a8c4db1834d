#pragma once

#include <cstdint>

#include "state/frame_pacer.h"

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

// Which scene runs, how long it has run and the loop's frame pacing.
struct SceneControl {
  SceneId id = SceneId::Splash;
  int32_t frameInScene = -10;  // negative on a scene's load frame
  int32_t frameCycle = 0;      // 0..29; the game clock ticks on 0
  bool releasePending = false;
  SceneId leavingScene = SceneId::Splash;  // whose resources the pending release frees
  FramePacer pacer;
};

// Leaves the current scene: the new one loads on its first turn, and the old one's resources are
// released at the end of this turn. Quit only ends the loop. A second change in the same turn
// leaves the same scene, which is the one that loaded what the release frees.
void changeScene(SceneControl& scene, SceneId next);

// The loop end: frame counters move on after the scene's code.
void advanceFrameCounters(SceneControl& scene);
