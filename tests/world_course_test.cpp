// The courses' track geometry: the curve table and the mixed float and double arithmetic of
// laying, held against reference points measured on the line.

#include <gtest/gtest.h>

#include <cmath>

#include "world/course.h"
#include "world_test_support.h"

namespace {

// The cursor at segment n is the point where n starts, reached by laying 0 to n - 1, so an error
// in an early segment carries into the later points.
TEST(CourseGeometry, ReferencePointsOfTheMainTrack) {
  struct Case {
    int32_t course;
    int32_t segment;
    float x, z;
  };
  const Case cases[] = {
      {1, 200, -29.94f, 196.59f},
      {1, 455, 41.54f, 440.11f},  // course 1's stop marker
      {2, 233, -17.22f, 231.03f},
      {2, 320, -46.37f, 312.88f},  // course 2's stop marker
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "course " << c.course << " P(" << c.segment << ")");
    EXPECT_TRUE(isNear(mainCursorAt(c.course, c.segment), c.x, c.z));
  }
}

TEST(CourseGeometry, HeadingsAlongBothCourses) {
  struct Case {
    int32_t course;
    int32_t segment;  // heading of this segment
    float heading;
  };
  // Headings are running sums of the curve table: in course 1, segments 5 to 54 each add -0.005,
  // which gives 50 x -0.005 = -0.25 at 54. The rows for 900 expect the same heading as the row
  // before them.
  const Case cases[] = {
      {1, 0, 0.0f},      {1, 4, 0.0f},     {1, 5, -0.005f},   {1, 54, -0.25f},
      {1, 209, 0.15f},   {1, 304, 0.36f},  {1, 454, 0.36f},   {1, 900, 0.36f},
      {2, 0, 0.0f},      {2, 74, -0.02f},  {2, 217, -0.325f}, {2, 254, -0.458f},
      {2, 273, -0.325f}, {2, 319, -0.28f}, {2, 469, -0.13f},  {2, 900, -0.13f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "course " << c.course << " segment " << c.segment);
    // The cursor takes on a segment's heading only once that segment is laid, hence the + 1.
    EXPECT_NEAR(mainCursorAt(c.course, c.segment + 1).heading, c.heading, 1e-4f);
  }
}

TEST(CourseGeometry, LayingGivesThePoseAtTheSegmentStartWithItsOwnHeading) {
  TrackCursor cursor = mainCursorAt(1, 5);
  const TrackCursor before = cursor;
  const SegmentPose pose = laySegment(cursor, 1, TrackId::Main, 5);
  EXPECT_EQ(pose.position, (Vec3{before.x, TrackHeight, before.z}));
  EXPECT_EQ(pose.rotation, (Vec3{0.0f, -0.005f, 0.0f}));
  EXPECT_FLOAT_EQ(cursor.heading, -0.005f);
  // The turn comes first, then a step of length 1 along the new heading. Sine, cosine and sum are
  // worked out in double and rounded to float once.
  EXPECT_FLOAT_EQ(cursor.x, static_cast<float>(std::sin(double(cursor.heading)) + before.x));
  EXPECT_FLOAT_EQ(cursor.z, static_cast<float>(std::cos(double(cursor.heading)) + before.z));
}

TEST(CourseGeometry, Course1SideTrackRunsIntoTheMainTrackNearSegment95) {
  TrackCursor side{3.5f, 0.0f, 0.0f};
  for (int32_t s = 0; s <= 95; ++s) laySegment(side, 1, TrackId::Side, s);
  EXPECT_TRUE(isNear(side, -16.18f, 93.24f));
  EXPECT_NEAR(side.heading, -0.299f, 1e-4f);

  // By now side has laid its segment 95 and main has not, yet they nearly meet: 0.06 in x and 0.02
  // in z leave about 0.063.
  const TrackCursor main = mainCursorAt(1, 95);
  EXPECT_TRUE(isNear(main, -16.24f, 93.22f));
  EXPECT_NEAR(std::hypot(side.x - main.x, side.z - main.z), 0.06f, ReferenceTolerance);
}

TEST(CourseGeometry, Course2SideTrackBranchesAtSegment233) {
  // Starts from the main cursor, heading included; laying 233 to 319 brings side level with the
  // main cursor at 320.
  TrackCursor side = mainCursorAt(2, 233);
  for (int32_t s = 233; s < 320; ++s) laySegment(side, 2, TrackId::Side, s);
  EXPECT_TRUE(isNear(side, -44.01f, 313.79f));
  // From segment 274 on both tracks turn alike, 2.355 m apart in x.
  const TrackCursor main = mainCursorAt(2, 320);
  EXPECT_NEAR(side.heading, main.heading, 1e-6f);
  EXPECT_NEAR(side.x - main.x, 2.355f, ReferenceTolerance);
}

TEST(CourseGeometry, CurveTableBoundsAndUnknownCoursesOrTracks) {
  struct Case {
    int32_t course, track, segment;
    float delta;
  };
  // Neighbouring rows sit on both sides of a curve's end: 54 still turns and 55 does not. An
  // unknown course or track gives 0, a straight line, rather than an error.
  const Case cases[] = {
      {1, 0, 4, 0.0f},     {1, 0, 5, -0.005f}, {1, 0, 54, -0.005f}, {1, 0, 55, 0.0f},
      {1, 1, 59, -0.011f}, {1, 1, 60, 0.0f},   {1, 1, 95, 0.006f},  {1, 1, 96, 0.0f},
      {2, 0, 255, 0.007f}, {2, 0, 274, 0.0f},  {2, 1, 274, 0.0f},   {2, 1, 469, 0.001f},
      {0, 0, 10, 0.0f},    {3, 0, 10, 0.0f},   {1, 2, 10, 0.0f},    {1, -1, 10, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "course " << c.course << " track " << c.track << " segment " << c.segment);
    EXPECT_EQ(curveDelta(c.course, c.track, c.segment), c.delta);
  }
}

}  // namespace
