/*
 * Poses, copies and loads models along the track, and carries out the table rows that ask for it.
 * runSegmentActions selects the rows of one course and segment and hands each to runSegmentAction,
 * which reads world.mainCursor as it stands at that moment, so the caller's order decides which
 * end of a segment the scenery lines up with. Tree and stop marker actions put a new model into a
 * scenery record, while turn, move and pole actions pose a model that must already be in its
 * record.
 */
#include "world/placement.h"

#include "layouts/asset_manifest.h"
#include "platform/handle_slots.h"
#include "platform/kit.h"
#include "world/course.h"

namespace {

constexpr float StopMarkerOffset = -3.25f;
// Has to match course 1's departure platform row in the world build, whose segments 0 to 28 fill
// these slots.
constexpr int32_t DeparturePlatformPieces = 29;  // course 1's pieces in slots 0..28

void runSegmentAction(WorldState& world, Kit& kit, const SegmentActionRow& row) {
  const TrackCursor& here = world.mainCursor;
  switch (row.action) {
    case SegmentAction::TurnBuilding:
      turnModel(world.scenery[row.record].model, kit, here.heading);
      break;
    case SegmentAction::MoveBuilding:
      // Sets the height to 0, whatever it was before; the offset runs along world x, even where
      // the track is turned.
      poseModel(world.scenery[row.record].model, kit, {here.x + row.offset, 0.0f, here.z},
                here.heading);
      break;
    case SegmentAction::Pole:
      placePole(world, kit, row.record, here);
      break;
    case SegmentAction::ReleaseDeparturePlatform:
      for (int32_t piece = 0; piece < DeparturePlatformPieces; ++piece)
        releaseSlot(world.rings.mainPlatformRing[piece], kit);
      break;
    case SegmentAction::LoadTree:
      loadTree(world, kit, here);
      break;
    case SegmentAction::LeftTree:
      placeTree(world, kit, row.record, LeftTreeOffset, here);
      break;
    case SegmentAction::RightTree:
      placeTree(world, kit, row.record, RightTreeOffset, here);
      break;
    // With the cursor at x 0, the row {2, 28, TreePair, 68, 48} puts tree 68 at x 5.25 and tree 48
    // at x -10.25.
    case SegmentAction::TreePair:
      placeTree(world, kit, row.record, RightTreeOffset, here);
      placeTree(world, kit, row.leftRecord, LeftTreeOffset, here);
      break;
    case SegmentAction::StopMarker:
      placeStopMarker(world, kit, here);
      break;
  }
}

}  // namespace

void placeCopy(ModelHandle& slot, ModelHandle source, Kit& kit, Vec3 position, float heading) {
  // The copy is made before the slot changes, and the pose is set afterwards because slot then
  // holds the new handle.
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
  // Every placeTree copies this record's model, so the loading row must come first: course 2 loads
  // at segment 15 and first copies at 28.
  replaceSlot(tree.model, kit.loadModel(Asset::Tree.path), kit);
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
  replaceSlot(marker.model, kit.loadModel(Asset::StopMarker.path), kit);
  marker.visible = true;
  poseModel(marker.model, kit, {here.x + StopMarkerOffset, TrackHeight, here.z}, here.heading);
}

void runSegmentActions(WorldState& world, Kit& kit, std::span<const SegmentActionRow> rows,
                       int32_t course, int32_t segment) {
  // Scans the whole table, because several rows may share a segment: course 1 turns five buildings
  // at segment 143.
  for (const SegmentActionRow& row : rows)
    if (row.course == course && row.segment == segment) runSegmentAction(world, kit, row);
}
