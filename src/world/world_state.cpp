#include "world/world_state.h"

#include "platform/handle_slots.h"

namespace {}  // namespace

void loadCommonTrackModels(CommonTrackModels& models, Kit& kit) {
  models.railModel = kit.loadModel("Assets\\Model\\Rail.mqo");
  models.wallLeftModel = kit.loadModel("Assets\\Model\\Rail_WallL.mqo");
  models.wallRightModel = kit.loadModel("Assets\\Model\\Rail_WallR.mqo");
  models.wallBothModel = kit.loadModel("Assets\\Model\\Rail_WallLR.mqo");
  models.poleModel = kit.loadModel("Assets\\Model\\Pole.mqo");
}

void releaseTrackRingModels(WorldState& world, Kit& kit, int k) {
  if (k < 0 || k >= TrackRingSlots) return;
  releaseSlot(world.rings.mainRing[k], kit);
  releaseSlot(world.rings.sideRing[k], kit);
}

void releaseSmallCourseModels(WorldState& world, Kit& kit, int k) {
  if (k >= 0 && k < ArrivalPlatformModelCount)
    releaseSlot(world.course.arrivalPlatformModels[k], kit);
  if (k >= 0 && k < BackgroundModelCount) releaseSlot(world.course.backgroundModels[k], kit);
}

void releasePlatformAndSceneryModels(WorldState& world, Kit& kit, int k) {
  if (k < 0 || k >= PlatformRingSlots) return;
  releaseSlot(world.rings.mainPlatformRing[k], kit);
  releaseSlot(world.rings.sidePlatformRing[k], kit);
  releaseSlot(world.scenery[k].model, kit);
  world.scenery[k].visible = false;
}

void releaseSingleCourseModels(WorldState& world, Kit& kit) {
  releaseSlot(world.course.floorModel, kit);
  releaseSlot(world.course.departurePlatformModel, kit);
}
