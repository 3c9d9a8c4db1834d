#include "app/release_step.h"

#include "platform/handle_slots.h"
#include "world/world_state.h"

namespace {

constexpr int ReleaseIndexCount = 200;  // the longest table, the course's track rings

}  // namespace

void releaseSceneResources(GameState& game, Kit& kit) {
  SceneResources& resources = game.resources;
  // One pass over every table by index, in the order the driving scene filled them.
  for (int k = 0; k < ReleaseIndexCount; ++k) {
    releaseTrackRingModels(game.world, kit, k);
    if (k < SceneImageSlots) releaseSlot(resources.sceneImages[k], kit);
    releaseSmallCourseModels(game.world, kit, k);
    if (k < SheetImageSlots) releaseSlot(resources.sheetImages[k], kit);
    if (k < SceneSoundSlots) releaseSlot(resources.sceneSounds[k], kit);
    releasePlatformAndSceneryModels(game.world, kit, k);
  }
  releaseSingleCourseModels(game.world, kit);

  // Whatever blend mode the scene left, the veil must come out opaque black.
  kit.setDrawTarget(game.screens.veilScreen);
  kit.setBlendMode(BlendMode::None, 0);
  kit.drawBox(0, 0, LogicalWidth, LogicalHeight, makeColour(0, 0, 0), true);
  kit.setDrawTarget(BackBuffer);
}
