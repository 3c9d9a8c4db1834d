#include "world/world_state.h"

namespace {

void releaseModelSlot(ModelHandle& slot, Kit& kit) {
  if (slot == NoHandle) return;
  kit.releaseModel(slot);
  slot = NoHandle;
}

}  // namespace

void loadCommonTrackModels(CommonTrackModels& models, Kit& kit) {
  models.railModel = kit.loadModel("Assets\\Model\\Rail.mqo");
  models.wallLeftModel = kit.loadModel("Assets\\Model\\Rail_WallL.mqo");
  models.wallRightModel = kit.loadModel("Assets\\Model\\Rail_WallR.mqo");
  models.wallBothModel = kit.loadModel("Assets\\Model\\Rail_WallLR.mqo");
  models.poleModel = kit.loadModel("Assets\\Model\\Pole.mqo");
}

void releaseTrackRingModels(WorldState& world, Kit& kit, int k) {
  if (k < 0 || k >= TrackRingSlots) return;
  releaseModelSlot(world.rings.mainRing[k], kit);
  releaseModelSlot(world.rings.sideRing[k], kit);
}

void releaseSmallCourseModels(WorldState& world, Kit& kit, int k) {
  if (k >= 0 && k < ArrivalPlatformModelCount)
    releaseModelSlot(world.course.arrivalPlatformModels[k], kit);
  if (k >= 0 && k < BackgroundModelCount) releaseModelSlot(world.course.backgroundModels[k], kit);
}

void releasePlatformAndSceneryModels(WorldState& world, Kit& kit, int k) {
  if (k < 0 || k >= PlatformRingSlots) return;
  releaseModelSlot(world.rings.mainPlatformRing[k], kit);
  releaseModelSlot(world.rings.sidePlatformRing[k], kit);
  releaseModelSlot(world.scenery[k].model, kit);
  world.scenery[k].visible = false;
}

void releaseSingleCourseModels(WorldState& world, Kit& kit) {
  releaseModelSlot(world.course.floorModel, kit);
  releaseModelSlot(world.course.departurePlatformModel, kit);
}
