#include "world/placement.h"

#include "platform/handle_slots.h"
#include "platform/kit.h"
#include "world/course.h"

namespace {

constexpr float StopMarkerOffset = -3.25f;

}  // namespace

void placeCopy(ModelHandle& slot, ModelHandle source, Kit& kit, Vec3 position, float heading) {
  replaceSlot(slot, kit.copyModel(source), kit);
  poseModel(slot, kit, position, heading);
}

void poseModel(ModelHandle model, Kit& kit, Vec3 position, float heading) {
  kit.setModelPosition(model, position);
  turnModel(model, kit, heading);
}

void turnModel(ModelHandle model, Kit& kit, float heading) {
  kit.setModelRotation(model, {0.0f, heading, 0.0f});
}

void placePole(WorldState& world, Kit& kit, int32_t record, const TrackCursor& here) {
  poseModel(world.scenery[record].model, kit, {here.x, TrackHeight, here.z}, here.heading);
}

void loadTree(WorldState& world, Kit& kit, const TrackCursor& here) {
  SceneryRecord& tree = world.scenery[TreeSlot];
  replaceSlot(tree.model, kit.loadModel(TreeModelPath), kit);
  tree.visible = true;
  kit.setModelPosition(tree.model, {here.x + RightTreeOffset, 0.0f, here.z});
}

void placeTree(WorldState& world, Kit& kit, int32_t record, float offset, const TrackCursor& here) {
  SceneryRecord& tree = world.scenery[record];
  replaceSlot(tree.model, kit.copyModel(world.scenery[TreeSlot].model), kit);
  tree.visible = true;
  kit.setModelPosition(tree.model, {here.x + offset, 0.0f, here.z});
}

void placeStopMarker(WorldState& world, Kit& kit, const TrackCursor& here) {
  SceneryRecord& marker = world.scenery[StopMarkerSlot];
  replaceSlot(marker.model, kit.loadModel(StopMarkerPath), kit);
  marker.visible = true;
  poseModel(marker.model, kit, {here.x + StopMarkerOffset, TrackHeight, here.z}, here.heading);
}
