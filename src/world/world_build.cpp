/*
 * Builds a course's world in one pass: buildWorld resets the start values, loads models and
 * pictures into their slots, then lays segments 0 to 199 in order. Each segment moves the main
 * cursor that the next one starts from, so none can be skipped or laid out of turn. Tables keyed
 * by course and segment choose the track model, the platform piece and the scenery actions. Track
 * pieces and poles are copies of world.common's models, which must be loaded before buildWorld
 * runs. The stream step continues from follower.nextSegment, left at 200.
 */
#include "world/world_build.h"

#include <numbers>

#include "layouts/asset_manifest.h"
#include "platform/handle_slots.h"
#include "state/driving_slots.h"
#include "state/game_state.h"
#include "world/course.h"
#include "world/placement.h"

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
// The build uses the segment number itself as the ring slot, without the stream step's modulo, so
// this must not exceed TrackRingSlots.
constexpr int32_t BuiltSegments = 200;
constexpr float SideTrackStartX = 3.5f;
// Equals the last segment in Course1SideSegments; beyond it course1SideWall finds no model to
// copy.
constexpr int32_t LastCourse1SideSegment = 95;
constexpr int32_t FirstPoleRecord = 90;
// Gives records 90 to 96. BuildEvents places 90 to 93 in course 1 and 90 to 95 in course 2; the
// others are still unplaced when the build ends.
constexpr int32_t PoleCount = 7;
// The same segments, 0 to 28, as course 1's departure platform beside the main track.
constexpr int32_t LastSidePlatformSegment = 28;
// At side cursor x 3.5 a piece stands at 3.5 + 4.65 = x 8.15.
constexpr float SidePlatformOffset = 4.65f;  // course 1's side platform, right of the side track
constexpr int32_t StartOfTutorial = 0;

// A building of course 1: loaded from file, or a copy of an earlier record when file is null.
struct BuildingRow {
  int32_t record;
  const char* file;
  // Read only when file is null; -1 marks a row that loads its own file.
  int32_t copyOf;
  Vec3 position;
  bool fixedRotation;  // otherwise the track turns it later
  // In radians, and read only when fixedRotation is true.
  float heading;
};

// Rows load in table order, so a copy must follow its source: 6 follows 4, 7 follows 5, 14 and 16
// follow 13, and 17 follows 15.
constexpr BuildingRow Course1Buildings[] = {
    {0, Asset::Building1_0.path, -1, {-24, 0, 50}, false, 0},
    {1, Asset::Building1_1.path, -1, {-36, 0, 70}, false, 0},
    {4, Asset::CommonBuilding1.path, -1, {-48, 3, 143.5f}, false, 0},
    {5, Asset::CommonBuilding2.path, -1, {-56, 3, 150}, false, 0},
    {6, nullptr, 4, {-48, 3, 159.5f}, false, 0},
    {7, nullptr, 5, {-56, 3, 166}, false, 0},
    {8, Asset::Building0_2.path, -1, {-56, 3, 200}, false, 0},
    {9, Asset::Building0_3.path, -1, {-56, 0, 175}, false, 0},
    {10, Asset::Building0_4.path, -1, {-18, 0, 165}, false, 0},
    {11, Asset::Building0_5.path, -1, {-220, 0, 240}, true, -0.3f},
    {13, Asset::CommonBuilding3.path, -1, {-30, 0, 317}, false, 0},
    {14, nullptr, 13, {-30, 0, 339}, false, 0},
    {15, Asset::CommonBuilding4.path, -1, {-31, 0, 354}, false, 0},
    {16, nullptr, 13, {-30, 0, 391}, false, 0},
    {17, nullptr, 15, {-31, 0, 398}, false, 0},
};

// The main track's model and departure platform piece of the first 200 segments.
struct BuiltSegmentRow {
  int32_t course;
  int32_t firstSegment;  // inclusive
  int32_t lastSegment;   // inclusive
  TrackModel wall;
  bool departurePlatform;
  float platformOffset;  // in x from the main cursor
};

// Each course's rows cover segments 0 to 199 without gap or overlap. In course 1, segment 28 gets
// the last platform piece, 29 is bare rail and 30 has the left wall.
constexpr BuiltSegmentRow BuiltSegmentRows[] = {
    {1, 0, 28, &CommonTrackModels::railModel, true, -4.65f},
    {1, 29, 29, &CommonTrackModels::railModel, false, 0},
    {1, 30, 94, &CommonTrackModels::wallLeftModel, false, 0},
    {1, 95, 199, &CommonTrackModels::wallBothModel, false, 0},
    {2, 0, 18, &CommonTrackModels::wallRightModel, true, -3.25f},
    {2, 19, 19, &CommonTrackModels::wallRightModel, false, 0},
    {2, 20, 199, &CommonTrackModels::wallBothModel, false, 0},
};

// The side track's model in course 1, the only course that starts with one.
constexpr SideSegmentRow Course1SideSegments[] = {
    {0, 28, &CommonTrackModels::railModel},
    {29, 95, &CommonTrackModels::wallRightModel},
};

// What happens after main segment k is laid, at the advanced main cursor.

// clang-format off
constexpr SegmentActionRow BuildEvents[] = {
    {1, 50, SegmentAction::TurnBuilding, 0, 0, 0},
    {1, 70, SegmentAction::TurnBuilding, 1, 0, 0},
    {1, 113, SegmentAction::Pole, 90, 0, 0},
    {1, 133, SegmentAction::Pole, 91, 0, 0},
    {1, 143, SegmentAction::TurnBuilding, 4, 0, 0},
    {1, 143, SegmentAction::TurnBuilding, 5, 0, 0},
    {1, 143, SegmentAction::TurnBuilding, 6, 0, 0},
    {1, 143, SegmentAction::TurnBuilding, 7, 0, 0},
    {1, 143, SegmentAction::TurnBuilding, 9, 0, 0},
    {1, 158, SegmentAction::Pole, 92, 0, 0},
    {1, 183, SegmentAction::Pole, 93, 0, 0},
    {1, 185, SegmentAction::TurnBuilding, 8, 0, 0},
    {2, 15, SegmentAction::LoadTree, TreeSlot, 0, 0},
    {2, 21, SegmentAction::Pole, 90, 0, 0},
    {2, 28, SegmentAction::TreePair, 68, 48, 0},
    {2, 45, SegmentAction::TreePair, 67, 47, 0},
    {2, 61, SegmentAction::Pole, 91, 0, 0},
    {2, 75, SegmentAction::TreePair, 66, 46, 0},
    {2, 91, SegmentAction::TreePair, 65, 45, 0},
    {2, 101, SegmentAction::Pole, 92, 0, 0},
    {2, 108, SegmentAction::TreePair, 64, 44, 0},
    {2, 125, SegmentAction::TreePair, 63, 43, 0},
    {2, 140, SegmentAction::TreePair, 62, 42, 0},
    {2, 141, SegmentAction::Pole, 93, 0, 0},
    {2, 156, SegmentAction::TreePair, 61, 41, 0},
    {2, 163, SegmentAction::Pole, 94, 0, 0},
    {2, 173, SegmentAction::TreePair, 60, 40, 0},
    {2, 190, SegmentAction::TreePair, 59, 39, 0},
    {2, 195, SegmentAction::Pole, 95, 0, 0},
};
// clang-format on

const BuiltSegmentRow* builtSegmentRow(int32_t course, int32_t segment) {
  for (const BuiltSegmentRow& row : BuiltSegmentRows)
    if (row.course == course && segment >= row.firstSegment && segment <= row.lastSegment)
      return &row;
  // Reached for a course or segment that no row covers; layBuiltSegment then puts NoHandle in the
  // slot but still lays the segment, which keeps the cursor moving.
  return nullptr;
}

// Returns the shared model itself, which the caller copies: railModel for segment 28,
// wallRightModel for 29.
ModelHandle course1SideWall(const CommonTrackModels& common, int32_t segment) {
  for (const SideSegmentRow& row : Course1SideSegments)
    if (segment >= row.firstSegment && segment <= row.lastSegment) return common.*row.wall;
  return NoHandle;
}

void setStartValues(WorldState& world, Kit& kit) {
  world.follower = TrackFollower{};
  world.mainCursor = TrackCursor{};
  world.sideCursor = TrackCursor{SideTrackStartX, 0.0f, 0.0f};
  // Clears every record, since drawWorld draws whatever is visible: course 2 loads no buildings,
  // so those of an earlier course 1 would otherwise still show.
  for (SceneryRecord& record : world.scenery) {
    releaseSlot(record.model, kit);
    record.visible = false;
  }
}

void loadBackgrounds(CourseModels& models, Kit& kit) {
  ModelHandle* backgrounds = models.backgroundModels;
  // The middle band has to be loaded first, because the left band (1) and the right band (2) are
  // copies of it.
  replaceSlot(backgrounds[0], kit.loadModel(Asset::Hills.path), kit);
  replaceSlot(backgrounds[1], kit.copyModel(backgrounds[0]), kit);
  replaceSlot(backgrounds[2], kit.copyModel(backgrounds[0]), kit);
  // The side bands face the track from left and right; the follower moves them, never turns them.
  turnModel(backgrounds[1], kit, -Pi / 2);
  turnModel(backgrounds[2], kit, Pi / 2);
}

void loadSceneryObjects(WorldState& world, Kit& kit, int32_t course) {
  if (course == 1) {
    for (const BuildingRow& row : Course1Buildings) {
      SceneryRecord& building = world.scenery[row.record];
      const ModelHandle model =
          row.file ? kit.loadModel(row.file) : kit.copyModel(world.scenery[row.copyOf].model);
      replaceSlot(building.model, model, kit);
      building.visible = true;
      // The table's height, 3 for some buildings, survives a later TurnBuilding, which sets only
      // the rotation.
      kit.setModelPosition(building.model, row.position);
      if (row.fixedRotation) turnModel(building.model, kit, row.heading);
    }
  }
  // Both courses carry seven poles; each stays at the origin until the track reaches its place.
  for (int32_t pole = FirstPoleRecord; pole < FirstPoleRecord + PoleCount; ++pole) {
    SceneryRecord& record = world.scenery[pole];
    replaceSlot(record.model, kit.copyModel(world.common.poleModel), kit);
    record.visible = true;
  }
}

void loadStationImages(GameState& game, Kit& kit, const CourseDefinition& definition) {
  CourseResources& course = game.resources.course;
  replaceSlot(course.departurePlate, kit.loadImage(definition.cabDepartureImage), kit);
  replaceSlot(course.arrivalPlate, kit.loadImage(definition.cabArrivalImage), kit);
  replaceSlot(course.departureBoard, kit.loadImage(definition.boardDepartureImage), kit);
  replaceSlot(course.arrivalBoard, kit.loadImage(definition.boardArrivalImage), kit);
  // At any later tutorial step the sheet's slot is left as it is.
  if (game.run.tutorialStep == StartOfTutorial)
    replaceSlot(course.tutorialSheet, kit.loadImage(Asset::TutorialSheet.path), kit);
}

// Must run before the first segment is laid, because the platform pieces on both tracks are copied
// from departurePlatformModel.
void loadPlatformModels(CourseModels& models, Kit& kit, const CourseDefinition& definition) {
  replaceSlot(models.departurePlatformModel, kit.loadModel(definition.departurePlatformModel), kit);
  for (int part = 0; part < ArrivalPlatformModelCount; ++part)
    replaceSlot(models.arrivalPlatformModels[part],
                kit.loadModel(definition.arrivalPlatformModels[part]), kit);
}

// Course 1's side track runs beside the main track from the start; its first pieces carry the
// far side of the departure platform.
void layCourse1SideSegment(WorldState& world, Kit& kit, int32_t segment) {
  ModelHandle& slot = world.rings.sideRing[segment];
  replaceSlot(slot, kit.copyModel(course1SideWall(world.common, segment)), kit);
  // The pose is the side cursor after its turn and before its advance, which the platform needs.
  const SegmentPose pose = laySegment(world.sideCursor, 1, TrackId::Side, segment);
  poseModel(slot, kit, pose.position, pose.rotation.y);
  // The same model stands unturned on the left of the main track, so on the right of the side
  // track it needs the extra half turn to show the rails the same side.
  if (segment <= LastSidePlatformSegment)
    placeCopy(world.rings.sidePlatformRing[segment], world.course.departurePlatformModel, kit,
              {pose.position.x + SidePlatformOffset, TrackHeight, pose.position.z},
              pose.rotation.y + Pi);
}

// Lays one segment around a moving cursor: the platform piece uses the main cursor before
// layMainSegment advances it, and the scenery actions use it afterwards. Swapping these steps
// would shift the platform or the scenery by one segment.
void layBuiltSegment(WorldState& world, Kit& kit, int32_t course, int32_t segment) {
  const BuiltSegmentRow* row = builtSegmentRow(course, segment);
  ModelHandle& slot = world.rings.mainRing[segment];
  replaceSlot(slot, row ? kit.copyModel(world.common.*row->wall) : NoHandle, kit);
  if (row && row->departurePlatform) {
    const TrackCursor& here = world.mainCursor;
    placeCopy(world.rings.mainPlatformRing[segment], world.course.departurePlatformModel, kit,
              {here.x + row->platformOffset, TrackHeight, here.z}, here.heading);
  }
  const SegmentPose pose = layMainSegment(world, course, segment);
  poseModel(slot, kit, pose.position, pose.rotation.y);
  if (course == 1 && segment <= LastCourse1SideSegment) layCourse1SideSegment(world, kit, segment);
  // Building 0, for example, takes the heading the main cursor has once segment 50 is laid. The
  // stream step differs: it runs its actions before laying.
  runSegmentActions(world, kit, BuildEvents, course, segment);
}

}  // namespace

void buildWorld(GameState& game, Kit& kit) {
  WorldState& world = game.world;
  const int32_t course = game.driving.train.courseNumber;
  const CourseDefinition& definition = courseDefinition(course);

  // Comes first because it empties the scenery records that loadSceneryObjects fills and resets
  // the cursors that the segment loop advances.
  setStartValues(world, kit);
  loadBackgrounds(world.course, kit);
  replaceSlot(world.course.floorModel, kit.loadModel(Asset::Floor.path), kit);
  kit.setModelPosition(world.course.floorModel, {0.0f, 0.0f, 0.0f});
  loadSceneryObjects(world, kit, course);
  loadStationImages(game, kit, definition);
  loadPlatformModels(world.course, kit, definition);
  for (int32_t segment = 0; segment < BuiltSegments; ++segment)
    layBuiltSegment(world, kit, course, segment);
  // Segment 200 is the first one the stream step lays, when the train passes its first segment
  // end.
  world.follower.nextSegment = BuiltSegments;

  replaceSlot(game.resources.course.sky, kit.loadImage(Asset::Sky.path), kit);
}
