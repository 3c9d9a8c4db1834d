#include "world/course.h"

#include <cmath>

#include "layouts/asset_manifest.h"

namespace {

constexpr CourseDefinition CourseDefinitions[] = {
    {Asset::Platform1.path,
     {Asset::Platform2High.path, Asset::Platform2Low.path},
     Asset::DeparturePlate1.path,
     Asset::ArrivalPlate2.path,
     Asset::StationBoard1.path,
     Asset::StationBoard2.path},
    {Asset::Platform2Low.path,
     {Asset::Platform3High.path, Asset::Platform3Low.path},
     Asset::DeparturePlate2.path,
     Asset::ArrivalPlate3.path,
     Asset::StationBoard2.path,
     Asset::StationBoard3.path},
};

struct CurveRow {
  int32_t course;
  TrackId track;
  int32_t firstSegment;  // inclusive
  int32_t lastSegment;   // inclusive
  float delta;           // radians per segment, positive bends right
};

// clang-format off
constexpr CurveRow CurveTable[] = {
    {1, TrackId::Main, 5, 54, -0.005f},
    {1, TrackId::Main, 130, 209, 0.005f},
    {1, TrackId::Main, 275, 304, 0.007f},
    {1, TrackId::Side, 5, 49, -0.005f},
    {1, TrackId::Side, 50, 59, -0.011f},
    {1, TrackId::Side, 90, 95, 0.006f},
    {2, TrackId::Main, 55, 74, -0.001f},
    {2, TrackId::Main, 157, 217, -0.005f},
    {2, TrackId::Main, 236, 254, -0.007f},
    {2, TrackId::Main, 255, 273, 0.007f},
    {2, TrackId::Main, 275, 469, 0.001f},
    {2, TrackId::Side, 275, 469, 0.001f},
};
// clang-format on

}  // namespace

const CourseDefinition& courseDefinition(int32_t course) {
  // Anything but course 2 drives course 1: the run set-up only ever asks for 1 or 2.
  return CourseDefinitions[course == 2 ? 1 : 0];
}

float curveDelta(int32_t course, int32_t track, int32_t segment) {
  for (const CurveRow& row : CurveTable)
    if (row.course == course && static_cast<int32_t>(row.track) == track &&
        segment >= row.firstSegment && segment <= row.lastSegment)
      return row.delta;
  return 0.0f;
}

SegmentPose laySegment(TrackCursor& cursor, int32_t course, TrackId track, int32_t segment) {
  cursor.heading = cursor.heading + curveDelta(course, static_cast<int32_t>(track), segment);
  const SegmentPose pose{{cursor.x, TrackHeight, cursor.z}, {0.0f, cursor.heading, 0.0f}};
  // Summed in double, stored as float: this mixed precision is part of the track's shape, and
  // every placement along the line is measured from it.
  const double heading = cursor.heading;
  cursor.x = static_cast<float>(std::sin(heading) + static_cast<double>(cursor.x));
  cursor.z = static_cast<float>(std::cos(heading) + static_cast<double>(cursor.z));
  return pose;
}

SegmentPose layMainSegment(WorldState& world, int32_t course, int32_t segment) {
  const SegmentPose pose = laySegment(world.mainCursor, course, TrackId::Main, segment);
  if (segment >= 0 && segment < SegmentRecordCount)
    world.segmentRecords[segment] = {world.mainCursor.z, world.mainCursor.heading};
  return pose;
}
