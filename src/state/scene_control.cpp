#include "state/scene_control.h"

void changeScene(SceneControl& scene, SceneId next) {
  scene.id = next;
  if (next == SceneId::Quit) return;
  scene.frameInScene = -10;
  scene.releasePending = true;
}

void advanceFrameCounters(SceneControl& scene) {
  scene.releasePending = false;
  scene.frameInScene++;
  scene.frameCycle = scene.frameCycle + 1 < FramesPerSecond ? scene.frameCycle + 1 : 0;
}
