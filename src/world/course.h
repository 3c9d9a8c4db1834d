#pragma once

#include <cstdint>

#include "platform/kit.h"
#include "world/world_state.h"

// The two courses of the line and the geometry of their tracks: chains of straight 1-m segments,
// each turned against the one before by a per-course curve table.

enum class TrackId : int32_t { Main = 0, Side = 1 };

constexpr float TrackHeight = 8.0f;  // y of every rail, wall, platform, pole and stop marker

// How far each course's stop marker stands from where its train starts, by course: the
// distanceToStop a course starts with, and the segment the stop marker is laid on.
constexpr int32_t StopDistances[] = {
    455,  // course 1, Kestrin to Dovrel
    320,  // course 2, Dovrel to Vantry
};
constexpr int32_t stopDistance(int32_t course) {
  return StopDistances[course - 1];
}

struct CourseDefinition {
  const char* departurePlatformModel;
  const char* arrivalPlatformModels[2];  // first part, last part
  const char* cabDepartureImage;
  const char* cabArrivalImage;
  const char* boardDepartureImage;
  const char* boardArrivalImage;
};

const CourseDefinition& courseDefinition(int32_t course);

// The change of heading, in radians, that a segment applies; 0 where the table lists nothing.
float curveDelta(int32_t course, int32_t track, int32_t segment);

struct SegmentPose {
  Vec3 position;
  Vec3 rotation;
};

// Lays one segment: turns the cursor, gives the segment's pose and moves the cursor to its end.
SegmentPose laySegment(TrackCursor& cursor, int32_t course, TrackId track, int32_t segment);

// Lays main segment s with the main cursor and writes its segment record, which the train
// follows; a segment past the record table is laid without one.
SegmentPose layMainSegment(WorldState& world, int32_t course, int32_t segment);
