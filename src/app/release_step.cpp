#include "app/release_step.h"

namespace {

constexpr int ReleaseIndexCount = 200;  // the longest table, the course's track rings

void releaseImageSlot(ImageHandle& slot, Kit& kit) {
  if (slot == NoHandle) return;
  kit.releaseImage(slot);
  slot = NoHandle;
}

void releaseSoundSlot(SoundHandle& slot, Kit& kit) {
  if (slot == NoHandle) return;
  kit.releaseSound(slot);
  slot = NoHandle;
}

}  // namespace

void releaseSceneResources(GameState& game, Kit& kit) {
  SceneResources& resources = game.resources;
  // One pass over every table by index, in the order the driving scene filled them.
  for (int k = 0; k < ReleaseIndexCount; ++k) {
    releaseTrackRingModels(game.world, kit, k);
    if (k < SceneImageSlots) releaseImageSlot(resources.sceneImages[k], kit);
    releaseSmallCourseModels(game.world, kit, k);
    if (k < SheetImageSlots) releaseImageSlot(resources.sheetImages[k], kit);
    if (k < SceneSoundSlots) releaseSoundSlot(resources.sceneSounds[k], kit);
    releasePlatformAndSceneryModels(game.world, kit, k);
  }
  releaseSingleCourseModels(game.world, kit);

  // Whatever blend mode the scene left, the veil must come out opaque black.
  kit.setDrawTarget(game.screens.veilScreen);
  kit.setBlendMode(BlendMode::None, 0);
  kit.drawBox(0, 0, LogicalWidth, LogicalHeight, makeColour(0, 0, 0), true);
  kit.setDrawTarget(BackBuffer);
}
