// What each course puts along the line as the train lays it segment by segment, from 200 to 900,
// the farthest any course is laid: the wall model of every main segment, course 2's side track,
// the arrival platforms, the trees, poles, buildings and the stop marker. The expected rows are
// written out here, one per line, and held against what the world holds after each step.

#include <gtest/gtest.h>

#include <iomanip>
#include <numbers>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "world/placement.h"
#include "world_test_support.h"

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr int32_t FirstStreamedSegment = 200;
constexpr int32_t LastSegment = 900;  // the emergency brake stops every run before it
constexpr int32_t Onward = LastSegment;

// The wall model that main segments first..last get: a fresh copy of a file, or Reuse, where the
// slot keeps the copy laid 200 segments earlier and only takes the new pose.
constexpr const char* Reuse = nullptr;
struct MainRingRow {
  int32_t first, last;
  const char* file;
};

// A side-track segment of course 2 in side ring slot N - 233, or an arrival platform piece in
// platform ring slot N - firstPiece.
struct SideRow {
  int32_t first, last;
  const char* file;
};
struct PlatformRow {
  int32_t first, last;
  int32_t firstPiece;
  const char* file;
  float mainOffset;  // in x from the main cursor
  bool besideSide;   // a piece beside the side track too, facing back across the tracks
  float sideOffset;  // in x from the side cursor once it has laid the segment
};

// A scenery record placed at segment N: where it stands (an offset from the cursor at P(N), or the
// place the course start gave it) and whether it is turned with the track there.
enum class Anchor { Cursor, Built };
enum class Facing { Unturned, Track };
struct SceneryRow {
  int32_t segment;
  int32_t record;
  const char* file;
  Anchor anchor;
  Vec3 place;
  Facing facing;
};

constexpr SceneryRow rightTree(int32_t segment, int32_t record) {
  return {segment, record, "Tree.mqo", Anchor::Cursor, {5.25f, 0, 0}, Facing::Unturned};
}
constexpr SceneryRow leftTree(int32_t segment, int32_t record) {
  return {segment, record, "Tree.mqo", Anchor::Cursor, {-10.25f, 0, 0}, Facing::Unturned};
}
constexpr SceneryRow pole(int32_t segment, int32_t record) {
  return {segment, record, "Pole.mqo", Anchor::Cursor, {0, 8, 0}, Facing::Track};
}
constexpr SceneryRow building(int32_t segment, int32_t record, const char* file, float offset) {
  return {segment, record, file, Anchor::Cursor, {offset, 0, 0}, Facing::Track};
}
constexpr SceneryRow stopMarker(int32_t segment) {
  return {segment, 99, "Stop.mqo", Anchor::Cursor, {-3.25f, 8, 0}, Facing::Track};
}

// Platform ring slots emptied at a segment.
struct ReleaseRow {
  int32_t segment;
  int firstSlot, lastSlot;
};

struct CoursePlacements {
  int32_t course;
  std::span<const MainRingRow> mainRing;
  std::span<const SideRow> sideTrack;
  std::span<const PlatformRow> platforms;
  std::span<const SceneryRow> scenery;
  std::span<const ReleaseRow> releases;
};

// clang-format off
constexpr MainRingRow Course1MainRing[] = {
    {200, 294, "Rail_WallLR.mqo"},
    {295, 414, Reuse},
    {415, 495, "Rail_WallR.mqo"},
    {496, 614, Reuse},
    {615, 695, "Rail_WallLR.mqo"},
    {696, Onward, Reuse},
};

constexpr PlatformRow Course1Platforms[] = {
    {417, 457, 417, "Platform_02_High.mqo", -3.25f, false, 0},
    {458, 495, 417, "Platform_02_Low.mqo", -3.25f, false, 0},
};

constexpr SceneryRow Course1Scenery[] = {
    {205, 10, "0_4.mqo", Anchor::Built, {-18, 0, 165}, Facing::Track},
    pole(208, 94),
    rightTree(238, 69),
    leftTree(238, 49),
    pole(243, 95),
    rightTree(260, 68),
    leftTree(260, 48),
    rightTree(276, 67),
    leftTree(276, 47),
    pole(288, 96),
    rightTree(295, 66),
    leftTree(295, 46),
    rightTree(300, 65),
    leftTree(300, 45),
    rightTree(305, 64),
    leftTree(305, 44),
    building(315, 13, "CommonBldg3.mqo", -28),
    building(326, 14, "CommonBldg3.mqo", -28),
    pole(328, 90),
    rightTree(335, 63),
    leftTree(335, 43),
    building(335, 15, "CommonBldg4.mqo", -32),
    rightTree(365, 62),
    leftTree(365, 42),
    building(365, 16, "CommonBldg3.mqo", -28),
    pole(368, 91),
    building(375, 17, "CommonBldg4.mqo", -32),
    rightTree(405, 61),
    rightTree(415, 60),
    rightTree(425, 59),
    rightTree(435, 58),
    rightTree(445, 57),
    rightTree(455, 56),
    stopMarker(455),
    rightTree(465, 55),
    rightTree(480, 54),
    rightTree(490, 53),
    rightTree(495, 52),
    pole(498, 92),
};

// The departure platform's 29 pieces go once the train is well clear of them.
constexpr ReleaseRow Course1Releases[] = {
    {230, 0, 28},
};

constexpr MainRingRow Course2MainRing[] = {
    {200, 231, Reuse},
    {232, 274, "Rail_WallL.mqo"},
    {275, 358, "Rail.mqo"},
    {359, 431, Reuse},
    {432, 558, "Rail_WallLR.mqo"},
    {559, Onward, Reuse},
};

constexpr SideRow Course2SideTrack[] = {
    {233, 277, "Rail_WallR.mqo"},
    {278, 357, "Rail.mqo"},
    {358, 432, "Rail_WallR.mqo"},
};

constexpr PlatformRow Course2Platforms[] = {
    {277, 317, 277, "Platform_03_High.mqo", -2.275f, true, 2.275f},
    {318, 355, 277, "Platform_03_Low.mqo", -2.275f, true, 2.275f},
};

constexpr SceneryRow Course2Scenery[] = {
    rightTree(205, 58),
    leftTree(205, 38),
    rightTree(215, 57),
    leftTree(215, 37),
    rightTree(225, 56),
    leftTree(225, 36),
    rightTree(235, 55),
    leftTree(235, 35),
    rightTree(245, 54),
    leftTree(245, 34),
    stopMarker(320),
};
// clang-format on

constexpr CoursePlacements Course1 = {
    1, Course1MainRing, {}, Course1Platforms, Course1Scenery, Course1Releases};
constexpr CoursePlacements Course2 = {
    2, Course2MainRing, Course2SideTrack, Course2Platforms, Course2Scenery, {}};

constexpr int32_t Course2SideStart = 233;  // the side track branches off at P(233)

// Exactly the same point or rotation, with both in full in the message when not.
::testing::AssertionResult same(const Vec3& actual, const Vec3& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::ostringstream message;
  message << std::setprecision(9) << "(" << actual.x << ", " << actual.y << ", " << actual.z
          << ") is not (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
  return ::testing::AssertionFailure() << message.str();
}

template <class Row>
const Row* rowFor(std::span<const Row> rows, int32_t segment) {
  for (const Row& row : rows)
    if (segment >= row.first && segment <= row.last) return &row;
  return nullptr;
}

// What a scenery record was before a step, to see that no row but its own touches it.
struct SceneryState {
  bool visible;
  ModelHandle model;
  Vec3 position, rotation;
  bool operator==(const SceneryState&) const = default;
};

class WorldPlacementTest : public WorldTest {
 protected:
  // Builds the course and works out where every main and side segment begins and which way it
  // runs, for the placements to be measured from.
  void start(const CoursePlacements& placements) {
    build(placements.course);
    TrackCursor cursor;
    for (int32_t s = 0; s <= LastSegment + 1; ++s) {
      mainCursors.push_back(cursor);
      laySegment(cursor, placements.course, TrackId::Main, s);
    }
    TrackCursor side =
        placements.course == 1 ? TrackCursor{3.5f, 0, 0} : mainCursors[Course2SideStart];
    const int32_t firstSide = placements.course == 1 ? 0 : Course2SideStart;
    const int32_t lastSide = placements.course == 1 ? 95 : 432;
    sidePoses.assign(LastSegment + 1, SegmentPose{});
    sideAfter.assign(LastSegment + 1, TrackCursor{});
    for (int32_t s = firstSide; s <= lastSide; ++s) {
      sidePoses[s] = laySegment(side, placements.course, TrackId::Side, s);
      sideAfter[s] = side;
    }
  }

  // Drives on until the next segment is laid; false if that takes more than a few frames.
  bool layNextSegment() {
    const int32_t next = world.follower.nextSegment;
    for (int frame = 0; frame < 4 && world.follower.nextSegment == next; ++frame)
      followTrack(world, kit, course, frameDistance(TopSpeed), distanceToStop);
    return world.follower.nextSegment == next + 1;
  }

  SceneryState sceneryState(int record) const {
    const SceneryRecord& r = world.scenery[record];
    return {r.visible, r.model, positionOf(r.model), rotationOf(r.model)};
  }

  void expectPose(ModelHandle model, Vec3 position, float heading) {
    EXPECT_TRUE(same(positionOf(model), position));
    EXPECT_TRUE(same(rotationOf(model), {0, heading, 0}));
  }

  // A slot that took a fresh copy of file in this step, its old model released.
  void expectFreshCopy(ModelHandle before, ModelHandle now, const char* file) {
    EXPECT_NE(now, before);
    EXPECT_EQ(kit.model(before), nullptr);
    EXPECT_EQ(fileOf(now), file);
  }

  void expectPlaced(const SceneryRow& row, const TrackCursor& here) {
    SCOPED_TRACE(testing::Message() << "record " << row.record);
    const SceneryRecord& record = world.scenery[row.record];
    EXPECT_TRUE(record.visible);
    EXPECT_EQ(fileOf(record.model), row.file);
    const Vec3 position = row.anchor == Anchor::Built
                              ? row.place
                              : Vec3{here.x + row.place.x, row.place.y, here.z + row.place.z};
    EXPECT_TRUE(same(positionOf(record.model), position));
    const float heading = row.facing == Facing::Track ? here.heading : 0.0f;
    EXPECT_TRUE(same(rotationOf(record.model), {0, heading, 0}));
  }

  // Lays segments 200 to 900 one at a time; after each, every row of that segment holds and
  // nothing else along the line has changed.
  void walk(const CoursePlacements& placements) {
    for (int32_t n = FirstStreamedSegment; n <= LastSegment; ++n) {
      SCOPED_TRACE(testing::Message() << "segment " << n);
      const SegmentRings before = world.rings;
      std::vector<SceneryState> sceneryBefore;
      for (int record = 0; record < SceneryRecordCount; ++record)
        sceneryBefore.push_back(sceneryState(record));
      ASSERT_TRUE(layNextSegment());
      const TrackCursor& here = mainCursors[n];
      SegmentRings unchanged = world.rings;

      // The main segment: its wall model, at P(N) with its own heading.
      const MainRingRow* wall = rowFor(placements.mainRing, n);
      ASSERT_NE(wall, nullptr);
      const int slot = n % TrackRingSlots;
      const ModelHandle laid = world.rings.mainRing[slot];
      if (wall->file == Reuse)
        EXPECT_EQ(laid, before.mainRing[slot]) << "reused";
      else
        expectFreshCopy(before.mainRing[slot], laid, wall->file);
      expectPose(laid, {here.x, TrackHeight, here.z}, mainCursors[n + 1].heading);
      unchanged.mainRing[slot] = before.mainRing[slot];

      if (const SideRow* side = rowFor(placements.sideTrack, n)) {
        const int sideSlot = n - Course2SideStart;
        const ModelHandle piece = world.rings.sideRing[sideSlot];
        expectFreshCopy(before.sideRing[sideSlot], piece, side->file);
        expectPose(piece, sidePoses[n].position, sidePoses[n].rotation.y);
        unchanged.sideRing[sideSlot] = before.sideRing[sideSlot];
      }

      if (const PlatformRow* platform = rowFor(placements.platforms, n)) {
        const int pieceSlot = n - platform->firstPiece;
        const ModelHandle piece = world.rings.mainPlatformRing[pieceSlot];
        expectFreshCopy(before.mainPlatformRing[pieceSlot], piece, platform->file);
        expectPose(piece, {here.x + platform->mainOffset, TrackHeight, here.z}, here.heading);
        unchanged.mainPlatformRing[pieceSlot] = before.mainPlatformRing[pieceSlot];
        if (platform->besideSide) {
          const TrackCursor& side = sideAfter[n];
          const ModelHandle facing = world.rings.sidePlatformRing[pieceSlot];
          expectFreshCopy(before.sidePlatformRing[pieceSlot], facing, platform->file);
          expectPose(facing, {side.x + platform->sideOffset, TrackHeight, side.z},
                     side.heading + Pi);
          unchanged.sidePlatformRing[pieceSlot] = before.sidePlatformRing[pieceSlot];
        }
      }

      for (const ReleaseRow& release : placements.releases) {
        if (release.segment != n) continue;
        for (int piece = release.firstSlot; piece <= release.lastSlot; ++piece) {
          EXPECT_EQ(world.rings.mainPlatformRing[piece], NoHandle) << "slot " << piece;
          EXPECT_EQ(kit.model(before.mainPlatformRing[piece]), nullptr) << "slot " << piece;
          unchanged.mainPlatformRing[piece] = before.mainPlatformRing[piece];
        }
      }

      std::vector<bool> placed(SceneryRecordCount, false);
      for (const SceneryRow& row : placements.scenery) {
        if (row.segment != n) continue;
        expectPlaced(row, here);
        placed[row.record] = true;
      }

      // Whatever no row of this segment names is left as it was.
      for (int i = 0; i < TrackRingSlots; ++i) {
        EXPECT_EQ(unchanged.mainRing[i], before.mainRing[i]) << "mainRing " << i;
        EXPECT_EQ(unchanged.sideRing[i], before.sideRing[i]) << "sideRing " << i;
      }
      for (int i = 0; i < PlatformRingSlots; ++i) {
        EXPECT_EQ(unchanged.mainPlatformRing[i], before.mainPlatformRing[i])
            << "mainPlatformRing " << i;
        EXPECT_EQ(unchanged.sidePlatformRing[i], before.sidePlatformRing[i])
            << "sidePlatformRing " << i;
      }
      for (int record = 0; record < SceneryRecordCount; ++record) {
        if (placed[record]) continue;
        EXPECT_TRUE(sceneryState(record) == sceneryBefore[record]) << "record " << record;
      }
      if (HasFailure()) return;
    }
  }

  // Every scenery row still holds at the end of the line: no later row moved what an earlier one
  // placed.
  void expectSceneryKept(const CoursePlacements& placements) {
    for (const SceneryRow& row : placements.scenery) {
      SCOPED_TRACE(testing::Message() << "placed at segment " << row.segment);
      expectPlaced(row, mainCursors[row.segment]);
    }
  }

  // Side segments first..last stand where the side track lays them; every other side slot is
  // empty.
  void expectSideTrack(int32_t first, int32_t last, int32_t firstSlotSegment) {
    for (int slot = 0; slot < TrackRingSlots; ++slot) {
      const int32_t segment = slot + firstSlotSegment;
      SCOPED_TRACE(testing::Message() << "side segment " << segment);
      const ModelHandle piece = world.rings.sideRing[slot];
      if (segment < first || segment > last) {
        EXPECT_EQ(piece, NoHandle);
        continue;
      }
      ASSERT_NE(kit.model(piece), nullptr);
      expectPose(piece, sidePoses[segment].position, sidePoses[segment].rotation.y);
    }
  }

  std::vector<TrackCursor> mainCursors;  // before segment s: P(s) and the heading of s - 1
  std::vector<SegmentPose> sidePoses;    // side segment s's model
  std::vector<TrackCursor> sideAfter;    // the side cursor once it has laid segment s
};

TEST_F(WorldPlacementTest, Course1RowByRowTo900) {
  start(Course1);
  // Kestrin's second track runs beside the main one to segment 95 and keeps its place while the
  // train drives on.
  expectSideTrack(0, 95, 0);
  EXPECT_TRUE(isNear(sideAfter[95], -16.18f, 93.24f));
  walk(Course1);
  if (HasFailure()) return;
  expectSceneryKept(Course1);
  expectSideTrack(0, 95, 0);
}

TEST_F(WorldPlacementTest, Course2RowByRowTo900) {
  start(Course2);
  expectSideTrack(0, -1, 0);  // no side track until it branches off at 233
  walk(Course2);
  if (HasFailure()) return;
  expectSceneryKept(Course2);
  expectSideTrack(Course2SideStart, 432, Course2SideStart);
  EXPECT_TRUE(isNear(sidePoses[320].position, -44.01f, 313.79f));
}

}  // namespace
