#include "world/course_actions.h"

#include <cstdint>
#include <limits>
#include <numbers>

#include "platform/kit.h"
#include "world/course.h"
#include "world/placement.h"

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr int32_t OnwardSegments = std::numeric_limits<int32_t>::max();
constexpr int32_t DeparturePlatformPieces = 29;  // course 1's pieces in slots 0..28
constexpr int32_t Course2SideTrackStart = 233;   // the side track branches off at P(233)

constexpr TrackModel Reuse = nullptr;  // the slot keeps the model laid 200 segments earlier

struct MainRingRow {
  int32_t course;
  int32_t firstSegment;  // inclusive
  int32_t lastSegment;   // inclusive
  TrackModel wall;       // a fresh copy of it, or Reuse
};

constexpr MainRingRow MainRingRows[] = {
    {1, 200, 294, &CommonTrackModels::wallBothModel},
    {1, 295, 414, Reuse},
    {1, 415, 495, &CommonTrackModels::wallRightModel},
    {1, 496, 614, Reuse},
    {1, 615, 695, &CommonTrackModels::wallBothModel},
    {1, 696, OnwardSegments, Reuse},
    {2, 200, 231, Reuse},
    {2, 232, 274, &CommonTrackModels::wallLeftModel},
    {2, 275, 358, &CommonTrackModels::railModel},
    {2, 359, 431, Reuse},
    {2, 432, 558, &CommonTrackModels::wallBothModel},
    {2, 559, OnwardSegments, Reuse},
};

// Course 2's side track, laid one side segment per main segment of the same number into side
// ring slot N - 233.
constexpr SideSegmentRow Course2SideSegments[] = {
    {233, 277, &CommonTrackModels::wallRightModel},
    {278, 357, &CommonTrackModels::railModel},
    {358, 432, &CommonTrackModels::wallRightModel},
};

// Arrival platform pieces into platform ring slot N - firstPiece; beside the side track too when
// the course has one there.
struct ArrivalPlatformRow {
  int32_t course;
  int32_t firstSegment;  // inclusive
  int32_t lastSegment;   // inclusive
  int32_t part;          // 0 first part, 1 last part
  int32_t firstPiece;    // the segment whose piece takes slot 0
  float mainOffset;      // in x from the main cursor
  bool besideSide;
  float sideOffset;  // in x from the side cursor
};

constexpr ArrivalPlatformRow ArrivalPlatformRows[] = {
    {1, 417, 457, 0, 417, -3.25f, false, 0},
    {1, 458, 495, 1, 417, -3.25f, false, 0},
    {2, 277, 317, 0, 277, -2.275f, true, 2.275f},
    {2, 318, 355, 1, 277, -2.275f, true, 2.275f},
};

enum class Action {
  TurnBuilding,
  MoveBuilding,
  Pole,
  ReleaseDeparturePlatform,
  LoadTree,
  LeftTree,
  RightTree,
  TreePair,
  StopMarker,
};

struct ActionRow {
  int32_t course;
  int32_t segment;
  Action action;
  int32_t record;      // building, pole, or the right (or only) tree
  int32_t leftRecord;  // left tree of a pair
  float offset;        // x of a moved building from the main cursor
};

constexpr ActionRow ActionRows[] = {
    {1, 205, Action::TurnBuilding, 10, 0, 0},
    {1, 208, Action::Pole, 94, 0, 0},
    {1, 230, Action::ReleaseDeparturePlatform, 0, 0, 0},
    {1, 238, Action::LoadTree, TreeSlot, 0, 0},
    {1, 238, Action::LeftTree, 49, 0, 0},
    {1, 243, Action::Pole, 95, 0, 0},
    {1, 260, Action::TreePair, 68, 48, 0},
    {1, 276, Action::TreePair, 67, 47, 0},
    {1, 288, Action::Pole, 96, 0, 0},
    {1, 295, Action::TreePair, 66, 46, 0},
    {1, 300, Action::TreePair, 65, 45, 0},
    {1, 305, Action::TreePair, 64, 44, 0},
    {1, 315, Action::MoveBuilding, 13, 0, -28},
    {1, 326, Action::MoveBuilding, 14, 0, -28},
    {1, 328, Action::Pole, 90, 0, 0},
    {1, 335, Action::TreePair, 63, 43, 0},
    {1, 335, Action::MoveBuilding, 15, 0, -32},
    {1, 365, Action::TreePair, 62, 42, 0},
    {1, 365, Action::MoveBuilding, 16, 0, -28},
    {1, 368, Action::Pole, 91, 0, 0},
    {1, 375, Action::MoveBuilding, 17, 0, -32},
    {1, 405, Action::RightTree, 61, 0, 0},
    {1, 415, Action::RightTree, 60, 0, 0},
    {1, 425, Action::RightTree, 59, 0, 0},
    {1, 435, Action::RightTree, 58, 0, 0},
    {1, 445, Action::RightTree, 57, 0, 0},
    {1, 455, Action::RightTree, 56, 0, 0},
    {1, stopDistance(1), Action::StopMarker, StopMarkerSlot, 0, 0},
    {1, 465, Action::RightTree, 55, 0, 0},
    {1, 480, Action::RightTree, 54, 0, 0},
    {1, 490, Action::RightTree, 53, 0, 0},
    {1, 495, Action::RightTree, 52, 0, 0},
    {1, 498, Action::Pole, 92, 0, 0},
    {2, 205, Action::TreePair, 58, 38, 0},
    {2, 215, Action::TreePair, 57, 37, 0},
    {2, 225, Action::TreePair, 56, 36, 0},
    {2, 235, Action::TreePair, 55, 35, 0},
    {2, 245, Action::TreePair, 54, 34, 0},
    {2, stopDistance(2), Action::StopMarker, StopMarkerSlot, 0, 0},
};

void chooseMainRingModel(WorldState& world, Kit& kit, int32_t course, int32_t segment) {
  for (const MainRingRow& row : MainRingRows) {
    if (row.course != course || segment < row.firstSegment || segment > row.lastSegment) continue;
    if (row.wall != Reuse)
      replaceModel(world.rings.mainRing[segment % TrackRingSlots],
                   kit.copyModel(world.common.*row.wall), kit);
    return;
  }
}

void layCourse2SideSegment(WorldState& world, Kit& kit, int32_t segment) {
  for (const SideSegmentRow& row : Course2SideSegments) {
    if (segment < row.firstSegment || segment > row.lastSegment) continue;
    // The side track leaves the main one where the main cursor stands now.
    if (segment == Course2SideTrackStart) world.sideCursor = world.mainCursor;
    ModelHandle& slot = world.rings.sideRing[segment - Course2SideTrackStart];
    replaceModel(slot, kit.copyModel(world.common.*row.wall), kit);
    const SegmentPose pose = laySegment(world.sideCursor, 2, TrackId::Side, segment);
    poseModel(slot, kit, pose.position, pose.rotation.y);
    return;
  }
}

void placeArrivalPlatform(WorldState& world, Kit& kit, int32_t course, int32_t segment) {
  for (const ArrivalPlatformRow& row : ArrivalPlatformRows) {
    if (row.course != course || segment < row.firstSegment || segment > row.lastSegment) continue;
    const int32_t slot = segment - row.firstPiece;
    const ModelHandle model = world.course.arrivalPlatformModels[row.part];
    const TrackCursor& here = world.mainCursor;
    placeCopy(world.rings.mainPlatformRing[slot], model, kit,
              {here.x + row.mainOffset, TrackHeight, here.z}, here.heading);
    if (row.besideSide) {
      // Measured from the side cursor once it has laid this segment; the piece faces the other way.
      const TrackCursor& side = world.sideCursor;
      placeCopy(world.rings.sidePlatformRing[slot], model, kit,
                {side.x + row.sideOffset, TrackHeight, side.z}, side.heading + Pi);
    }
    return;
  }
}

void runAction(WorldState& world, Kit& kit, const ActionRow& row) {
  const TrackCursor& here = world.mainCursor;
  switch (row.action) {
    case Action::TurnBuilding:
      turnModel(world.scenery[row.record].model, kit, here.heading);
      break;
    case Action::MoveBuilding:
      poseModel(world.scenery[row.record].model, kit, {here.x + row.offset, 0.0f, here.z},
                here.heading);
      break;
    case Action::Pole:
      placePole(world, kit, row.record, here);
      break;
    case Action::ReleaseDeparturePlatform:
      for (int32_t piece = 0; piece < DeparturePlatformPieces; ++piece)
        replaceModel(world.rings.mainPlatformRing[piece], NoHandle, kit);
      break;
    case Action::LoadTree:
      loadTree(world, kit, here);
      break;
    case Action::LeftTree:
      placeTree(world, kit, row.record, LeftTreeOffset, here);
      break;
    case Action::RightTree:
      placeTree(world, kit, row.record, RightTreeOffset, here);
      break;
    case Action::TreePair:
      placeTree(world, kit, row.record, RightTreeOffset, here);
      placeTree(world, kit, row.leftRecord, LeftTreeOffset, here);
      break;
    case Action::StopMarker:
      placeStopMarker(world, kit, here);
      break;
  }
}

}  // namespace

void courseActions(WorldState& world, Kit& kit, int32_t course, int32_t segment) {
  chooseMainRingModel(world, kit, course, segment);
  if (course == 2) layCourse2SideSegment(world, kit, segment);
  placeArrivalPlatform(world, kit, course, segment);
  for (const ActionRow& row : ActionRows)
    if (row.course == course && row.segment == segment) runAction(world, kit, row);
}
