#include "world/course_actions.h"

#include <cstdint>
#include <limits>
#include <numbers>

#include "platform/handle_slots.h"
#include "platform/kit.h"
#include "world/course.h"
#include "world/placement.h"

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr int32_t OnwardSegments = std::numeric_limits<int32_t>::max();
constexpr int32_t Course2SideTrackStart = 233;  // the side track branches off at P(233)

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

constexpr SegmentActionRow ActionRows[] = {
    {1, 205, SegmentAction::TurnBuilding, 10, 0, 0},
    {1, 208, SegmentAction::Pole, 94, 0, 0},
    {1, 230, SegmentAction::ReleaseDeparturePlatform, 0, 0, 0},
    {1, 238, SegmentAction::LoadTree, TreeSlot, 0, 0},
    {1, 238, SegmentAction::LeftTree, 49, 0, 0},
    {1, 243, SegmentAction::Pole, 95, 0, 0},
    {1, 260, SegmentAction::TreePair, 68, 48, 0},
    {1, 276, SegmentAction::TreePair, 67, 47, 0},
    {1, 288, SegmentAction::Pole, 96, 0, 0},
    {1, 295, SegmentAction::TreePair, 66, 46, 0},
    {1, 300, SegmentAction::TreePair, 65, 45, 0},
    {1, 305, SegmentAction::TreePair, 64, 44, 0},
    {1, 315, SegmentAction::MoveBuilding, 13, 0, -28},
    {1, 326, SegmentAction::MoveBuilding, 14, 0, -28},
    {1, 328, SegmentAction::Pole, 90, 0, 0},
    {1, 335, SegmentAction::TreePair, 63, 43, 0},
    {1, 335, SegmentAction::MoveBuilding, 15, 0, -32},
    {1, 365, SegmentAction::TreePair, 62, 42, 0},
    {1, 365, SegmentAction::MoveBuilding, 16, 0, -28},
    {1, 368, SegmentAction::Pole, 91, 0, 0},
    {1, 375, SegmentAction::MoveBuilding, 17, 0, -32},
    {1, 405, SegmentAction::RightTree, 61, 0, 0},
    {1, 415, SegmentAction::RightTree, 60, 0, 0},
    {1, 425, SegmentAction::RightTree, 59, 0, 0},
    {1, 435, SegmentAction::RightTree, 58, 0, 0},
    {1, 445, SegmentAction::RightTree, 57, 0, 0},
    {1, 455, SegmentAction::RightTree, 56, 0, 0},
    {1, stopDistance(1), SegmentAction::StopMarker, StopMarkerSlot, 0, 0},
    {1, 465, SegmentAction::RightTree, 55, 0, 0},
    {1, 480, SegmentAction::RightTree, 54, 0, 0},
    {1, 490, SegmentAction::RightTree, 53, 0, 0},
    {1, 495, SegmentAction::RightTree, 52, 0, 0},
    {1, 498, SegmentAction::Pole, 92, 0, 0},
    {2, 205, SegmentAction::TreePair, 58, 38, 0},
    {2, 215, SegmentAction::TreePair, 57, 37, 0},
    {2, 225, SegmentAction::TreePair, 56, 36, 0},
    {2, 235, SegmentAction::TreePair, 55, 35, 0},
    {2, 245, SegmentAction::TreePair, 54, 34, 0},
    {2, stopDistance(2), SegmentAction::StopMarker, StopMarkerSlot, 0, 0},
};

void chooseMainRingModel(WorldState& world, Kit& kit, int32_t course, int32_t segment) {
  for (const MainRingRow& row : MainRingRows) {
    if (row.course != course || segment < row.firstSegment || segment > row.lastSegment) continue;
    if (row.wall != Reuse)
      replaceSlot(world.rings.mainRing[segment % TrackRingSlots],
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
    replaceSlot(slot, kit.copyModel(world.common.*row.wall), kit);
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

}  // namespace

void courseActions(WorldState& world, Kit& kit, int32_t course, int32_t segment) {
  chooseMainRingModel(world, kit, course, segment);
  if (course == 2) layCourse2SideSegment(world, kit, segment);
  placeArrivalPlatform(world, kit, course, segment);
  runSegmentActions(world, kit, ActionRows, course, segment);
}
