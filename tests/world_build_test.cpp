// Building a course's world in its load frame: which ring slot and scenery record holds which
// model, where the first 200 segments put them, and the pictures the course loads.

#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>
#include <string>
#include <tuple>

#include "world/placement.h"
#include "world_test_support.h"

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

using WorldBuildTest = WorldTest;

// Checks which model file each ring slot holds; "" means empty.
class WorldBuildRings : public WorldBuildTest {
 protected:
  // Both ends are included, so 0 to 199 checks 200 slots. A mismatch does not stop the loop, and
  // each wrong slot is reported with its ring's name.
  void expectRing(const ModelHandle* ring, const char* ringName, int first, int last,
                  const std::string& file) {
    for (int slot = first; slot <= last; ++slot)
      EXPECT_EQ(fileOf(ring[slot]), file) << ringName << " slot " << slot;
  }
  void expectMain(int first, int last, const std::string& file) {
    expectRing(world.rings.mainRing, "mainRing", first, last, file);
  }
  void expectSide(int first, int last, const std::string& file) {
    expectRing(world.rings.sideRing, "sideRing", first, last, file);
  }
  void expectMainPlatforms(int first, int last, const std::string& file) {
    expectRing(world.rings.mainPlatformRing, "mainPlatformRing", first, last, file);
  }
  void expectSidePlatforms(int first, int last, const std::string& file) {
    expectRing(world.rings.sidePlatformRing, "sidePlatformRing", first, last, file);
  }
};

TEST_F(WorldBuildRings, Course1TrackAndPlatforms) {
  build(1);
  // Before any slot is reused, slot n holds segment n, so these ranges are also the segments where
  // the walls change.
  expectMain(0, 29, "Rail.mqo");
  expectMain(30, 94, "Rail_WallL.mqo");
  expectMain(95, 199, "Rail_WallLR.mqo");
  expectSide(0, 28, "Rail.mqo");
  expectSide(29, 95, "Rail_WallR.mqo");
  expectSide(96, 199, "");
  expectMainPlatforms(0, 28, "Platform_01.mqo");
  expectMainPlatforms(29, 99, "");
  expectSidePlatforms(0, 28, "Platform_01.mqo");
  expectSidePlatforms(29, 99, "");

  // Each main model stands at its segment's start, turned with that segment.
  for (int32_t segment : {0, 54, 150, 199}) {
    SCOPED_TRACE(segment);
    // The cursor at n is taken before segment n is laid: its point is where n starts, but its
    // heading is still that of n - 1. The model's turn is therefore checked against the segment
    // record.
    const TrackCursor start = mainCursorAt(1, segment);
    const ModelHandle model = world.rings.mainRing[segment];
    EXPECT_EQ(positionOf(model), (Vec3{start.x, TrackHeight, start.z}));
    EXPECT_EQ(rotationOf(model).y, world.segmentRecords[segment].heading);
  }
  EXPECT_NEAR(world.segmentRecords[199].endZ, 196.59f, ReferenceTolerance);
  // Segment 0 runs straight ahead, so one step of length 1 ends at exactly z = 1.
  EXPECT_EQ(world.segmentRecords[0].endZ, 1.0f);

  // The departure platform lies left of the main track and right of the side track, which it
  // faces from the other side.
  EXPECT_EQ(positionOf(world.rings.mainPlatformRing[0]), (Vec3{-4.65f, TrackHeight, 0.0f}));
  EXPECT_EQ(positionOf(world.rings.sidePlatformRing[0]), (Vec3{3.5f + 4.65f, TrackHeight, 0.0f}));
  EXPECT_EQ(rotationOf(world.rings.sidePlatformRing[0]), (Vec3{0.0f, Pi, 0.0f}));
  // Lays the side track again from its start at x = 3.5. After segments 0 to 27 the next call
  // returns the pose of 28, which the last platform piece must match.
  TrackCursor side{3.5f, 0.0f, 0.0f};
  for (int32_t s = 0; s < 28; ++s) laySegment(side, 1, TrackId::Side, s);
  const SegmentPose lastPiece = laySegment(side, 1, TrackId::Side, 28);
  EXPECT_TRUE(isNear(positionOf(world.rings.sidePlatformRing[28]), lastPiece.position.x + 4.65f,
                     lastPiece.position.z));
  EXPECT_FLOAT_EQ(rotationOf(world.rings.sidePlatformRing[28]).y, lastPiece.rotation.y + Pi);
}

TEST_F(WorldBuildRings, Course2TrackAndPlatforms) {
  build(2);
  expectMain(0, 19, "Rail_WallR.mqo");
  expectMain(20, 199, "Rail_WallLR.mqo");
  expectSide(0, 199, "");
  expectMainPlatforms(0, 18, "Platform_02_Low.mqo");
  expectMainPlatforms(19, 99, "");
  expectSidePlatforms(0, 99, "");
  const TrackCursor pieceStart = mainCursorAt(2, 18);
  EXPECT_EQ(positionOf(world.rings.mainPlatformRing[18]),
            (Vec3{pieceStart.x - 3.25f, TrackHeight, pieceStart.z}));
}

TEST_F(WorldBuildTest, Course1BuildingsAndPoles) {
  build(1);
  struct Building {
    int32_t record;
    const char* file;
    Vec3 position;
    float heading;  // of the main segment that turned it, or its fixed rotation
  };
  // A cursor at n carries the heading of segment n - 1, so 51 here means turned with segment 50.
  // Records 13 to 17 are still unturned at their starting places, since the line only reaches
  // their segments from 315 on.
  const Building buildings[] = {
      {0, "1_0.mqo", {-24, 0, 50}, mainCursorAt(1, 51).heading},
      {1, "1_1.mqo", {-36, 0, 70}, mainCursorAt(1, 71).heading},
      {4, "CommonBldg1.mqo", {-48, 3, 143.5f}, mainCursorAt(1, 144).heading},
      {5, "CommonBldg2.mqo", {-56, 3, 150}, mainCursorAt(1, 144).heading},
      {6, "CommonBldg1.mqo", {-48, 3, 159.5f}, mainCursorAt(1, 144).heading},
      {7, "CommonBldg2.mqo", {-56, 3, 166}, mainCursorAt(1, 144).heading},
      {8, "0_2.mqo", {-56, 3, 200}, mainCursorAt(1, 186).heading},
      {9, "0_3.mqo", {-56, 0, 175}, mainCursorAt(1, 144).heading},
      {10, "0_4.mqo", {-18, 0, 165}, 0.0f},  // turned only once segment 205 is laid
      {11, "0_5.mqo", {-220, 0, 240}, -0.3f},
      {13, "CommonBldg3.mqo", {-30, 0, 317}, 0.0f},
      {14, "CommonBldg3.mqo", {-30, 0, 339}, 0.0f},
      {15, "CommonBldg4.mqo", {-31, 0, 354}, 0.0f},
      {16, "CommonBldg3.mqo", {-30, 0, 391}, 0.0f},
      {17, "CommonBldg4.mqo", {-31, 0, 398}, 0.0f},
  };
  for (const Building& building : buildings) {
    SCOPED_TRACE(testing::Message() << "record " << building.record);
    const SceneryRecord& record = world.scenery[building.record];
    EXPECT_TRUE(record.visible);
    EXPECT_EQ(fileOf(record.model), building.file);
    EXPECT_EQ(positionOf(record.model), building.position);
    EXPECT_EQ(rotationOf(record.model), (Vec3{0.0f, building.heading, 0.0f}));
  }
  for (int32_t unused : {2, 3, 12}) EXPECT_EQ(world.scenery[unused].model, NoHandle);

  // Poles stand after segments 113, 133, 158 and 183; the other three wait at the origin.
  const int32_t poleSegments[] = {114, 134, 159, 184};
  // Each entry is one more than the segment named above, as the cursor at 114 is the end of
  // segment 113. Pole 90 takes entry 0, pole 93 entry 3.
  for (int32_t pole = 90; pole <= 96; ++pole) {
    SCOPED_TRACE(testing::Message() << "pole " << pole);
    const SceneryRecord& record = world.scenery[pole];
    EXPECT_TRUE(record.visible);
    EXPECT_EQ(fileOf(record.model), "Pole.mqo");
    if (pole <= 93) {
      const TrackCursor here = mainCursorAt(1, poleSegments[pole - 90]);
      EXPECT_EQ(positionOf(record.model), (Vec3{here.x, TrackHeight, here.z}));
      EXPECT_EQ(rotationOf(record.model), (Vec3{0.0f, here.heading, 0.0f}));
    } else {
      // Poles 94 to 96 are visible already, with no place of their own until segments 208, 243 and
      // 288 are laid.
      EXPECT_EQ(positionOf(record.model), Vec3{});
    }
  }
  // The tree records lie in this range and stay hidden until the course reaches their segments,
  // the first at 238.
  for (int32_t record = 18; record < 90; ++record) EXPECT_FALSE(world.scenery[record].visible);
  EXPECT_FALSE(world.scenery[StopMarkerSlot].visible);
}

TEST_F(WorldBuildTest, Course2TreesAndPoles) {
  build(2);
  for (int32_t record = 0; record <= 17; ++record) EXPECT_EQ(world.scenery[record].model, NoHandle);

  // The loaded tree alone at segment 15, then ten pairs, right from 68 and left from 48 down.
  const TrackCursor firstTree = mainCursorAt(2, 16);
  EXPECT_EQ(positionOf(world.scenery[TreeSlot].model), (Vec3{firstTree.x + 5.25f, 0, firstTree.z}));
  const int32_t pairSegments[] = {28, 45, 75, 91, 108, 125, 140, 156, 173, 190};
  for (int pair = 0; pair < 10; ++pair) {
    SCOPED_TRACE(testing::Message() << "pair at " << pairSegments[pair]);
    // The trees stand where the segment ends: the pair of segment 28 is placed at the cursor of
    // 29.
    const TrackCursor here = mainCursorAt(2, pairSegments[pair] + 1);
    // Records run downwards: pair 0 takes 68 and 48, pair 9 takes 59 and 39, which leaves 58 and
    // 38 for the next pair along the line.
    const SceneryRecord& right = world.scenery[68 - pair];
    const SceneryRecord& left = world.scenery[48 - pair];
    EXPECT_EQ(positionOf(right.model), (Vec3{here.x + 5.25f, 0, here.z}));
    EXPECT_EQ(positionOf(left.model), (Vec3{here.x - 10.25f, 0, here.z}));
    EXPECT_EQ(rotationOf(left.model), Vec3{});
  }
  // Looking through all scenery also catches a tree too many: one alone plus ten pairs make 21.
  int trees = 0;
  for (const SceneryRecord& record : world.scenery)
    if (fileOf(record.model) == "Tree.mqo" && record.visible) ++trees;
  EXPECT_EQ(trees, 21);

  const int32_t poleSegments[] = {22, 62, 102, 142, 164, 196};
  for (int32_t pole = 90; pole <= 95; ++pole) {
    const TrackCursor here = mainCursorAt(2, poleSegments[pole - 90]);
    EXPECT_EQ(positionOf(world.scenery[pole].model), (Vec3{here.x, TrackHeight, here.z}))
        << "pole " << pole;
  }
  // Course 2 has placed six poles for the seven records, so the last is left at the origin.
  EXPECT_EQ(positionOf(world.scenery[96].model), Vec3{});
}

TEST_F(WorldBuildTest, BackgroundsFloorFollowerAndPictures) {
  build(1);
  const ModelHandle* backgrounds = world.course.backgroundModels;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(fileOf(backgrounds[i]), "Background.mqo");
  EXPECT_EQ(rotationOf(backgrounds[1]), (Vec3{0.0f, -Pi / 2, 0.0f}));
  EXPECT_EQ(rotationOf(backgrounds[2]), (Vec3{0.0f, Pi / 2, 0.0f}));
  EXPECT_EQ(fileOf(world.course.floorModel), "Floor_01.mqo");
  EXPECT_EQ(positionOf(world.course.floorModel), Vec3{});
  // The arrival platform's two models are already loaded here, although course 1 lays its first
  // piece from them only at segment 417.
  EXPECT_EQ(fileOf(world.course.arrivalPlatformModels[0]), "Platform_02_High.mqo");
  EXPECT_EQ(fileOf(world.course.arrivalPlatformModels[1]), "Platform_02_Low.mqo");

  // Segments 0 to 199 are laid before the train has moved, so the next is 200 while nothing has
  // been passed.
  EXPECT_EQ(world.follower.nextSegment, 200);
  EXPECT_EQ(world.follower.passedSegments, 0);
  EXPECT_EQ(world.follower.trainZ, 0.0f);

  const CourseResources& loaded = game.resources.course;
  // Course 1 runs from station 1 to station 2, so the departure pictures carry the first number
  // and the arrival ones the second.
  const std::tuple<ImageHandle, const char*> pictures[] = {
      {loaded.departurePlate, "Assets\\Image\\StationDep\\1.png"},
      {loaded.arrivalPlate, "Assets\\Image\\StationArr\\2.png"},
      {loaded.departureBoard, "Assets\\Image\\Station\\1.png"},
      {loaded.arrivalBoard, "Assets\\Image\\Station\\2.png"},
      {loaded.sky, "Assets\\Image\\Background.png"}};
  for (const auto& [picture, path] : pictures) EXPECT_EQ(kit.image(picture)->path, path);
  EXPECT_EQ(loaded.tutorialSheet, NoHandle);  // a scored run has no tutorial map
}

TEST_F(WorldBuildTest, TutorialRunLoadsTheTutorialMap) {
  // The second argument, 0, sets this run apart from build(1), which leaves tutorialSheet empty.
  build(1, 0);
  EXPECT_EQ(kit.image(game.resources.course.tutorialSheet)->path, "Assets\\Image\\TutorialMap.png");
}

TEST_F(WorldBuildTest, CourseWithoutItsFilesStillBuildsAndRuns) {
  std::filesystem::remove_all("Assets");
  build(2);
  EXPECT_EQ(world.rings.mainPlatformRing[0], NoHandle);
  EXPECT_EQ(world.scenery[TreeSlot].model, NoHandle);
  // Goes well past segment 320, where the stop marker would be placed, so the placing code has to
  // cope with a missing model.
  streamThrough(700);
  EXPECT_EQ(world.scenery[StopMarkerSlot].model, NoHandle);
  // Having laid 700, the train is 701 - 200 = 501 segments on, so the stop at 320 lies 181 behind
  // and the distance is negative.
  EXPECT_EQ(distanceToStop, 320 - 501);
}

}  // namespace
