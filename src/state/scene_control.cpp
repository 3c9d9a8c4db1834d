/*
 * Records a scene change for the loop to act on; the release step must read releasePending before
 * advanceFrameCounters clears it.
 */
#include "state/scene_control.h"

void changeScene(SceneControl& scene, SceneId next) {
  const SceneId leaving = scene.id;
  scene.id = next;
  if (next == SceneId::Quit) return;
  if (!scene.releasePending) scene.leavingScene = leaving;
  scene.frameInScene = -10;
  scene.releasePending = true;
}

void advanceFrameCounters(SceneControl& scene) {
  scene.releasePending = false;
  scene.frameInScene++;
  scene.frameCycle = scene.frameCycle + 1 < FramesPerSecond ? scene.frameCycle + 1 : 0;
}
