// Driving along a built course: segment ends passed, the segment laid 200 m ahead with its course
// actions, the camera easing after the track, the world drawn, and the world released again.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/release_step.h"
#include "layouts/cab_sheet.h"
#include "world/placement.h"
#include "world_test_support.h"

namespace {

// 54 km/h is 15 m/s, so half a metre a frame means 30 frames a second. 0.5 has an exact binary
// form, so positions built from it can be compared with plain equality.
constexpr double HalfMetrePerFrame = 54.0;  // km/h: exactly 0.5 m in one frame

using WorldStreamingTest = WorldTest;

TEST_F(WorldStreamingTest, FirstSegmentEndLaysSegment200IntoSlot0) {
  build(1);
  // The handle is kept because the ring slot is overwritten by the step below. Slots repeat every
  // 200 segments, so segment 200 falls on 200 % 200 = 0.
  const ModelHandle railUnderTrain = world.rings.mainRing[0];

  // Short of the end nothing happens; exactly on it counts as passed.
  StreamStep step =
      followTrack(world, kit, course, frameDistance(HalfMetrePerFrame), distanceToStop);
  EXPECT_FALSE(step.taken);
  EXPECT_EQ(world.follower.passedSegments, 0);
  step = followTrack(world, kit, course, frameDistance(HalfMetrePerFrame), distanceToStop);
  EXPECT_EQ(world.follower.trainZ, 1.0f);
  EXPECT_TRUE(step.taken);
  // The step reports the distance as it stood before the decrement, so 455 here goes with 454 in
  // the caller's variable.
  EXPECT_EQ(step.distanceBefore, 455);
  EXPECT_EQ(distanceToStop, 454);
  EXPECT_EQ(world.follower.passedSegments, 1);
  EXPECT_EQ(world.follower.nextSegment, 201);

  // Segment 200 gets a fresh two-wall copy in the slot the train just left, at P(200).
  const ModelHandle laid = world.rings.mainRing[0];
  // The old rail must be deleted as well as dropped from the slot, otherwise each lap of the ring
  // would add live models.
  EXPECT_EQ(kit.model(railUnderTrain), nullptr);
  EXPECT_EQ(fileOf(laid), "Rail_WallLR.mqo");
  EXPECT_TRUE(isNear(positionOf(laid), -29.94f, 196.59f));
  EXPECT_EQ(positionOf(laid).y, TrackHeight);
  EXPECT_EQ(rotationOf(laid).y, world.segmentRecords[200].heading);
  // A record stores where its segment ends, which is the cursor before segment 201 is laid, not
  // the point where the model of segment 200 stands.
  EXPECT_EQ(world.segmentRecords[200].endZ, mainCursorAt(1, 201).z);
}

// With no distance covered the end of segment 0 at z = 1 is never reached, so 30 frames must leave
// position, counters, live models and slot 0 as they were built.
TEST_F(WorldStreamingTest, NothingMovesOrIsLaidAtStandstill) {
  build(1);
  const int liveModels = kit.liveModels();
  const ModelHandle slot0 = world.rings.mainRing[0];
  for (int frame = 0; frame < 30; ++frame)
    EXPECT_FALSE(followTrack(world, kit, course, frameDistance(0.0), distanceToStop).taken);
  EXPECT_EQ(world.follower.trainX, 0.0f);
  EXPECT_EQ(world.follower.trainZ, 0.0f);
  EXPECT_EQ(world.follower.passedSegments, 0);
  EXPECT_EQ(distanceToStop, 455);
  EXPECT_EQ(kit.liveModels(), liveModels);
  EXPECT_EQ(world.rings.mainRing[0], slot0);
}

TEST_F(WorldStreamingTest, TrainFollowsTheTrackOneStepAFrameAtMost) {
  build(1);
  // A frame of 2.5 m passes the ends of segments 0 and 1 but takes one step; the train, standing,
  // takes the other on the next frame and then lays nothing more.
  constexpr double TwoAndAHalfMetresPerFrame = 270.0;
  EXPECT_TRUE(
      followTrack(world, kit, course, frameDistance(TwoAndAHalfMetresPerFrame), distanceToStop)
          .taken);
  EXPECT_EQ(world.follower.trainZ, 2.5f);
  EXPECT_EQ(world.follower.passedSegments, 1);
  EXPECT_EQ(distanceToStop, 454);
  // A zero distance still runs the end test. The train stands at 2.5, past the end of segment 1,
  // so the pending step is taken now, while the end of segment 2 still lies ahead.
  EXPECT_TRUE(followTrack(world, kit, course, frameDistance(0.0), distanceToStop).taken);
  EXPECT_FALSE(followTrack(world, kit, course, frameDistance(0.0), distanceToStop).taken);
  EXPECT_EQ(world.follower.passedSegments, 2);
  EXPECT_EQ(world.follower.nextSegment, 202);
  EXPECT_EQ(distanceToStop, 453);

  // Each taken flag adds 0 or 1, so the sum is the number of steps over 400 frames. The stop
  // distance must fall by exactly that much, and nextSegment must stay 200 ahead of
  // passedSegments.
  int32_t steps = 0;
  for (int frame = 0; frame < 400; ++frame)
    steps += followTrack(world, kit, course, frameDistance(TopSpeed), distanceToStop).taken;
  EXPECT_EQ(world.follower.nextSegment, world.follower.passedSegments + 200);
  EXPECT_EQ(distanceToStop, 453 - steps);
  // The train stays on the track: within a few centimetres of the segment it is on.
  const TrackCursor start = mainCursorAt(1, world.follower.passedSegments);
  // The cursor is the start of the current segment, so the gap includes what the train has already
  // driven into it; that is why the bound is as long as a segment.
  EXPECT_LT(std::hypot(world.follower.trainX - start.x, world.follower.trainZ - start.z), 1.0f);
  // The heading is taken before the end test, so the segment just entered steers from the next
  // frame on.
  followTrack(world, kit, course, frameDistance(0.0), distanceToStop);
  EXPECT_EQ(world.follower.moveHeading,
            world.segmentRecords[world.follower.passedSegments].heading);
}

TEST_F(WorldStreamingTest, Course1ReleasesItsDeparturePlatformAt230) {
  build(1);
  // streamThrough stops as soon as nextSegment exceeds its argument, and followTrack takes one
  // step a frame at most. So exactly segment 229 has been laid here and 230 has not.
  streamThrough(229);
  // Without this check the empty slots expected after 230 would also pass if the platform had
  // never been built.
  for (int slot = 0; slot <= 28; ++slot) ASSERT_NE(world.rings.mainPlatformRing[slot], NoHandle);
  const int liveModels = kit.liveModels();
  streamThrough(230);
  for (int slot = 0; slot <= 28; ++slot)
    EXPECT_EQ(world.rings.mainPlatformRing[slot], NoHandle) << "slot " << slot;
  // The rail laid in the same step replaces the one in its slot, so the count falls by just the 29
  // platform pieces of slots 0 to 28.
  EXPECT_EQ(kit.liveModels(), liveModels - 29);
  EXPECT_NE(world.rings.sidePlatformRing[0], NoHandle);  // the far side stays

  streamThrough(416);
  EXPECT_EQ(world.rings.mainPlatformRing[0], NoHandle);
  // The arrival platform starts filling the ring from slot 0 at segment 417, so a piece's slot is
  // its segment minus 417: segment 495 lands in slot 78.
  streamThrough(417);
  const TrackCursor here = mainCursorAt(1, 417);
  EXPECT_EQ(fileOf(world.rings.mainPlatformRing[0]), "Platform_02_High.mqo");
  EXPECT_EQ(positionOf(world.rings.mainPlatformRing[0]),
            (Vec3{here.x - 3.25f, TrackHeight, here.z}));
  streamThrough(495);
  EXPECT_EQ(fileOf(world.rings.mainPlatformRing[40]), "Platform_02_High.mqo");
  EXPECT_EQ(fileOf(world.rings.mainPlatformRing[41]), "Platform_02_Low.mqo");
  EXPECT_EQ(fileOf(world.rings.mainPlatformRing[78]), "Platform_02_Low.mqo");
}

TEST_F(WorldStreamingTest, Course1TreesAndBuildingsAlongTheLine) {
  build(1);
  streamThrough(375);
  // The cursor before segment 205 is laid still carries the heading of segment 204, and that is
  // the angle expected of the model.
  const float turnedAt205 = mainCursorAt(1, 205).heading;
  EXPECT_EQ(rotationOf(world.scenery[10].model), (Vec3{0.0f, turnedAt205, 0.0f}));
  const TrackCursor at335 = mainCursorAt(1, 335);
  EXPECT_EQ(positionOf(world.scenery[15].model), (Vec3{at335.x - 32, 0.0f, at335.z}));
  EXPECT_EQ(rotationOf(world.scenery[15].model), (Vec3{0.0f, at335.heading, 0.0f}));
  const TrackCursor at238 = mainCursorAt(1, 238);
  EXPECT_EQ(positionOf(world.scenery[TreeSlot].model), (Vec3{at238.x + 5.25f, 0.0f, at238.z}));
  EXPECT_EQ(positionOf(world.scenery[49].model), (Vec3{at238.x - 10.25f, 0.0f, at238.z}));
  EXPECT_EQ(fileOf(world.scenery[63].model), "Tree.mqo");
  EXPECT_EQ(fileOf(world.scenery[43].model), "Tree.mqo");
}

TEST_F(WorldStreamingTest, Course2RailReplacesTheTwoWallCopyAt275) {
  build(2);
  streamThrough(274);
  // Segment 275 maps to slot 75. Streaming up to 274 has refilled slots 0 to 74 only, so this is
  // still the piece laid there by the build.
  const ModelHandle twoWalls = world.rings.mainRing[75];
  ASSERT_EQ(fileOf(twoWalls), "Rail_WallLR.mqo");
  streamThrough(275);
  EXPECT_EQ(kit.model(twoWalls), nullptr);
  EXPECT_EQ(fileOf(world.rings.mainRing[75]), "Rail.mqo");
}

TEST_F(WorldStreamingTest, Course2ArrivalPlatformReplacesTheDeparturePieces) {
  build(2);
  // The handles are copied out because the arrival pieces overwrite these slots; the copies are
  // what later shows that the old models are gone.
  std::vector<ModelHandle> departurePieces(world.rings.mainPlatformRing,
                                           world.rings.mainPlatformRing + 19);
  // Segments 277 to 295 fill slots 0 to 18, one each, so 295 is the first point at which the whole
  // range can be checked.
  streamThrough(295);
  for (int slot = 0; slot <= 18; ++slot) {
    SCOPED_TRACE(testing::Message() << "slot " << slot);
    EXPECT_EQ(kit.model(departurePieces[slot]), nullptr);
    EXPECT_EQ(fileOf(world.rings.mainPlatformRing[slot]), "Platform_03_High.mqo");
    EXPECT_EQ(fileOf(world.rings.sidePlatformRing[slot]), "Platform_03_High.mqo");
  }
  const TrackCursor here = mainCursorAt(2, 277);
  EXPECT_EQ(positionOf(world.rings.mainPlatformRing[0]),
            (Vec3{here.x - 2.275f, TrackHeight, here.z}));
  // The side piece is measured from the side cursor after it has laid its segment, and faces
  // back across the tracks.
  TrackCursor side = mainCursorAt(2, 233);
  for (int32_t s = 233; s <= 277; ++s) laySegment(side, 2, TrackId::Side, s);
  EXPECT_EQ(positionOf(world.rings.sidePlatformRing[0]),
            (Vec3{side.x + 2.275f, TrackHeight, side.z}));
  // Adding pi may round in the last bits, so this compares within a few float steps, unlike the
  // exact checks around it.
  EXPECT_FLOAT_EQ(rotationOf(world.rings.sidePlatformRing[0]).y,
                  side.heading + std::numbers::pi_v<float>);
}

TEST_F(WorldStreamingTest, Course2SideTrackAndReusedRightWalls) {
  build(2);
  // Saved straight after the build. Comparing handles later, not just file names, tells a reused
  // copy from a fresh one of the same file.
  std::vector<ModelHandle> rightWalls(world.rings.mainRing, world.rings.mainRing + 20);
  streamThrough(320);
  EXPECT_TRUE(isNear(positionOf(world.rings.sideRing[0]), -17.22f, 231.03f));
  // Side track slots count from segment 233, so segment 320 sits in slot 87.
  EXPECT_TRUE(isNear(positionOf(world.rings.sideRing[320 - 233]), -44.01f, 313.79f));
  EXPECT_EQ(fileOf(world.rings.sideRing[277 - 233]), "Rail_WallR.mqo");
  EXPECT_EQ(fileOf(world.rings.sideRing[278 - 233]), "Rail.mqo");

  // Segments 400..419 carry the very right-wall copies first laid at 0..19.
  streamThrough(419);
  for (int slot = 0; slot < 20; ++slot) {
    SCOPED_TRACE(testing::Message() << "segment " << 400 + slot);
    EXPECT_EQ(world.rings.mainRing[slot], rightWalls[slot]);
    EXPECT_EQ(fileOf(world.rings.mainRing[slot]), "Rail_WallR.mqo");
    const TrackCursor start = mainCursorAt(2, 400 + slot);
    EXPECT_EQ(positionOf(world.rings.mainRing[slot]), (Vec3{start.x, TrackHeight, start.z}));
  }
  streamThrough(432);
  // Segment 432 goes into slot 199, the last of the 200, while the main track's piece for it goes
  // into 432 % 200 = 32.
  EXPECT_EQ(fileOf(world.rings.sideRing[432 - 233]), "Rail_WallR.mqo");
  EXPECT_EQ(fileOf(world.rings.mainRing[32]), "Rail_WallLR.mqo");
}

TEST_F(WorldStreamingTest, OneStopMarkerAtTheStopPointOfEachCourse) {
  for (int32_t stopCourse : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "course " << stopCourse);
    build(stopCourse);
    const int32_t stop = stopDistance(stopCourse);
    streamThrough(stop - 1);
    // The marker is laid together with its own segment, so one segment earlier the slot must still
    // be empty.
    EXPECT_EQ(world.scenery[StopMarkerSlot].model, NoHandle);
    // On course 1 the stop is 455, so this runs through segment 654. Then nextSegment is 655,
    // passedSegments is 455 and the distance left is 0.
    streamThrough(stop + 199);
    // The count covers the whole scenery table, so a second marker in another slot would be
    // noticed. Empty slots give an empty name and do not count.
    int markers = 0;
    for (const SceneryRecord& record : world.scenery)
      if (fileOf(record.model) == "Stop.mqo") ++markers;
    EXPECT_EQ(markers, 1);
    const SceneryRecord& marker = world.scenery[StopMarkerSlot];
    EXPECT_TRUE(marker.visible);
    const TrackCursor stopPoint = mainCursorAt(stopCourse, stop);
    EXPECT_EQ(positionOf(marker.model), (Vec3{stopPoint.x - 3.25f, TrackHeight, stopPoint.z}));
    // The step for segment stop + 199 is the one taken as the train passes the marker's point.
    EXPECT_EQ(distanceToStop, 0);
    EXPECT_GE(world.follower.trainZ, stopPoint.z);
    // The second pass needs an empty marker slot again, or its check before the stop would see the
    // marker of the first course.
    releaseSceneResources(game, kit);
  }
}

TEST_F(WorldStreamingTest, PastTheRecordTableTheTrainRunsOnWithoutLaying) {
  build(1);
  // The state is set by hand to put the train 0.1 m short of the last record's end, at z = 500,
  // with a heading of 0.2 to recognise later.
  world.segmentRecords[SegmentRecordCount - 1] = {500.0f, 0.2f};
  world.follower.passedSegments = SegmentRecordCount - 1;
  world.follower.nextSegment = SegmentRecordCount + 199;
  world.follower.trainZ = 499.9f;
  const int liveModels = kit.liveModels();
  followTrack(world, kit, course, frameDistance(TopSpeed), distanceToStop);
  // The last end still counts as passed, which leaves the index one beyond the table. From here on
  // no record may be read through it.
  EXPECT_EQ(world.follower.passedSegments, SegmentRecordCount);
  for (int frame = 0; frame < 30; ++frame)
    EXPECT_FALSE(followTrack(world, kit, course, frameDistance(TopSpeed), distanceToStop).taken);
  // With no further record the last heading is kept. Thirty frames of about 0.74 m, times cos 0.2,
  // add some 21.8 m, which takes the train beyond 520.
  EXPECT_EQ(world.follower.moveHeading, 0.2f);
  EXPECT_GT(world.follower.trainZ, 520.0f);
  EXPECT_EQ(kit.liveModels(), liveModels);
}

TEST_F(WorldStreamingTest, CameraYawClosesAHeadingStepWithin19FramesThenSnaps) {
  build(1);
  for (float step : {0.007f, -0.007f}) {
    SCOPED_TRACE(step);
    // The yaw equals the previous step after the first pass; without the reset the second turn
    // would be 0.014 instead of 0.007.
    world.follower.cameraYaw = 0.0f;
    world.follower.moveHeading = step;
    // drawWorld is what eases the yaw, one move per call. followTrack is left out because it would
    // replace the heading set above with a record's.
    for (int frame = 1; frame <= 18; ++frame)
      drawWorld(world, kit, NoHandle, 1366, 768, windscreenArea(1366, 768));
    EXPECT_GT(std::fabs(step - world.follower.cameraYaw), 0.001f);
    drawWorld(world, kit, NoHandle, 1366, 768, windscreenArea(1366, 768));
    const float gap = std::fabs(step - world.follower.cameraYaw);
    // After 19 draws the gap is within 0.001 but not yet closed; the next draw sets the yaw to the
    // heading exactly, so it does not creep on forever.
    EXPECT_GT(gap, 0.0f);
    EXPECT_LE(gap, 0.001f);
    drawWorld(world, kit, NoHandle, 1366, 768, windscreenArea(1366, 768));
    EXPECT_EQ(world.follower.cameraYaw, step);
  }
}

TEST_F(WorldStreamingTest, DrawsTheSkyThenRingsBackgroundsFloorAndVisibleScenery) {
  build(1);
  streamThrough(240);
  // Hiding one entry shows that the visible flag, not just a live handle, decides whether scenery
  // is drawn.
  world.scenery[0].visible = false;
  kit.pumpMessages();
  followTrack(world, kit, course, frameDistance(TopSpeed), distanceToStop);
  const ImageHandle sky = game.resources.course.sky;
  drawWorld(world, kit, sky, 1366, 768, windscreenArea(1366, 768));

  const TrackFollower& follower = world.follower;
  const std::vector<DrawRecord>& draws = kit.currentTurn().draws;
  // An assertion that stops the test, because the three entries are indexed directly below.
  ASSERT_GE(draws.size(), 3u);
  EXPECT_EQ(draws[0].op, DrawOp::ClipRange);
  EXPECT_EQ(draws[0].position, (Vec3{0.1f, 1000.0f, 0.0f}));
  EXPECT_EQ(draws[1].op, DrawOp::Camera);
  EXPECT_EQ(draws[1].position, (Vec3{follower.trainX, 9.6f, follower.trainZ}));
  // The follower is read after the draw, so this is the yaw already eased by that draw.
  EXPECT_EQ(draws[1].rotation, (Vec3{0.0f, follower.cameraYaw, 0.0f}));
  EXPECT_EQ(draws[2].op, DrawOp::Stretched);
  EXPECT_EQ(draws[2].image, sky);
  EXPECT_FALSE(draws[2].transparent);
  EXPECT_EQ((std::vector<int>{draws[2].x1, draws[2].y1, draws[2].x2, draws[2].y2}),
            (std::vector<int>{0, 0, 1366, 768}));

  std::vector<ModelHandle> expected;
  auto drawn = [&](ModelHandle model) {
    if (model != NoHandle) expected.push_back(model);
  };
  // The rings from the slot under the train onward, nearest first.
  const int nearestSlot = follower.passedSegments % TrackRingSlots;
  // Streaming through 240 leaves about 41 segments passed. At slot 0 the expected order would
  // equal a plain walk from the start, and the wrap would go untested.
  ASSERT_NE(nearestSlot, 0);
  for (int n = 0; n < TrackRingSlots; ++n) {
    const int i = (nearestSlot + n) % TrackRingSlots;
    drawn(world.rings.mainRing[i]);
    drawn(world.rings.sideRing[i]);
    // The platform rings have fewer slots than the track rings, so the shared index must be
    // checked before it is used on them.
    if (i < PlatformRingSlots) {
      drawn(world.rings.mainPlatformRing[i]);
      drawn(world.rings.sidePlatformRing[i]);
    }
  }
  for (ModelHandle background : world.course.backgroundModels) drawn(background);
  drawn(world.course.floorModel);
  for (const SceneryRecord& record : world.scenery)
    if (record.visible) drawn(record.model);
  std::vector<ModelHandle> models;
  for (size_t i = 3; i < draws.size(); ++i) {
    EXPECT_EQ(draws[i].op, DrawOp::Model);
    models.push_back(draws[i].model);
  }
  EXPECT_EQ(models, expected);
  // The sky and every model reach only the windscreen; whatever draws next has the whole window.
  for (size_t i = 2; i < draws.size(); ++i) EXPECT_TRUE(draws[i].area == windscreenArea(1366, 768));
  EXPECT_TRUE(kit.drawArea() == (DrawArea{0, 0, 1366, 768}));

  const ModelHandle* backgrounds = world.course.backgroundModels;
  // The backgrounds keep a fixed distance ahead of the train in z, while their x stays at 0, -500
  // and 500 however far the track bends.
  EXPECT_EQ(positionOf(backgrounds[0]), (Vec3{0.0f, 0.0f, follower.trainZ + 800}));
  EXPECT_EQ(positionOf(backgrounds[1]), (Vec3{-500.0f, 0.0f, follower.trainZ + 400}));
  EXPECT_EQ(positionOf(backgrounds[2]), (Vec3{500.0f, 0.0f, follower.trainZ + 400}));
}

// The composition is stretched over the window with a linear filter, which blends each window
// pixel from the two desk pixels nearest its centre along each axis: a window pixel left out of
// the windscreen's area must read neither from the opening.
TEST(WindscreenArea, EveryWindowPixelLeftOutReadsOnlySolidDesk) {
  struct Axis {
    int opening1, opening2, logicalSize;
  };
  const Axis across = {WindscreenX1, WindscreenX2, LogicalWidth};
  const Axis down = {WindscreenY1, WindscreenY2, LogicalHeight};
  auto readsTheOpening = [](const Axis& axis, int windowSize, int pixel) {
    // Maps a pixel's centre to desk coordinates. With a window half the desk's size, pixel 0 gives
    // 0.5 * 2 - 0.5 = 0.5, halfway between desk pixels 0 and 1.
    const double centre = (pixel + 0.5) * axis.logicalSize / windowSize - 0.5;
    // floor rather than a bare cast: in a window larger than the desk the first centre is
    // negative, and truncation would turn -0.25 into 0 instead of -1.
    const int nearest = static_cast<int>(std::floor(centre));
    // The filter reads nearest and nearest + 1, and opening2 is exclusive. For an opening from 10
    // to 20, nearest values 9 to 19 touch it, while 8 and 20 do not.
    return nearest + 1 >= axis.opening1 && nearest < axis.opening2;
  };
  auto checkAxis = [&](const Axis& axis, int windowSize, int area1, int area2) {
    for (int pixel = 0; pixel < windowSize; ++pixel) {
      if (pixel >= area1 && pixel < area2) continue;
      EXPECT_FALSE(readsTheOpening(axis, windowSize, pixel)) << pixel;
    }
    // Only a few pixels beyond the opening's own size in the window.
    const double openingSize =
        double(axis.opening2 - axis.opening1) * windowSize / axis.logicalSize;
    EXPECT_LE(area2 - area1, openingSize + 6);
  };
  for (const auto& [width, height] :
       {std::pair{1920, 1080}, std::pair{1600, 900}, std::pair{1366, 768}, std::pair{1280, 720}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    const DrawArea area = windscreenArea(width, height);
    checkAxis(across, width, area.x1, area.x2);
    checkAxis(down, height, area.y1, area.y2);
  }
}

TEST_F(WorldStreamingTest, ReleasingTheSceneLeavesOnlyTheCommonModels) {
  const int commonModels = kit.liveModels();
  ASSERT_EQ(commonModels, 5);
  for (int32_t leakCourse : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "course " << leakCourse);
    build(leakCourse, 0);
    // Going this far takes the rings through several laps, so models replaced on the way are part
    // of the leak count, not just those from the build.
    streamThrough(900);  // 700 m along the course
    releaseSceneResources(game, kit);
    EXPECT_EQ(kit.liveModels(), commonModels);
    EXPECT_EQ(kit.liveImages(), 1);  // the composition screen
    for (const SceneryRecord& record : world.scenery) EXPECT_FALSE(record.visible);
    // A second release with nothing left must change nothing; in particular it must not take the
    // common models, which the next build needs.
    releaseSceneResources(game, kit);
    EXPECT_EQ(kit.liveModels(), commonModels);
  }
}

}  // namespace
