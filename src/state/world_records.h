#pragma once

#include <cstdint>

#include "platform/kit.h"

// The records of the 3-D world of the course being driven: the world's code builds, streams and
// releases them.

// The five track models both courses share: loaded once at start-up and never drawn themselves,
// only their copies are.
struct CommonTrackModels {
  ModelHandle railModel = NoHandle;
  ModelHandle wallLeftModel = NoHandle;
  ModelHandle wallRightModel = NoHandle;
  ModelHandle wallBothModel = NoHandle;
  ModelHandle poleModel = NoHandle;
};

constexpr int TrackRingSlots = 200;
constexpr int PlatformRingSlots = 100;
constexpr int SceneryRecordCount = 100;
constexpr int BackgroundModelCount = 3;
constexpr int ArrivalPlatformModelCount = 2;

// Models loaded for one course; the release step frees them all when the driving scene is left.
// Every handle starts as no handle.
struct CourseModels {
  ModelHandle backgroundModels[BackgroundModelCount];
  ModelHandle floorModel = NoHandle;
  ModelHandle departurePlatformModel = NoHandle;
  ModelHandle arrivalPlatformModels[ArrivalPlatformModelCount];
};

// Copies of the track and platform models laid along the line, one slot per segment in turn.
struct SegmentRings {
  ModelHandle mainRing[TrackRingSlots];
  ModelHandle sideRing[TrackRingSlots];
  ModelHandle mainPlatformRing[PlatformRingSlots];
  ModelHandle sidePlatformRing[PlatformRingSlots];
};

struct SceneryRecord {
  bool visible = false;
  ModelHandle model = NoHandle;
};

// The state with which one track is laid: before segment s it holds P(s) and the heading of
// segment s - 1.
struct TrackCursor {
  float x = 0;
  float z = 0;
  float heading = 0;
};

// Where main segment s ends and which way it runs; the train follows these.
struct SegmentRecord {
  float endZ = 0;
  float heading = 0;
};

constexpr int SegmentRecordCount = 2000;

// The train's place on the main track, which is also the camera's.
struct TrackFollower {
  float trainX = 0;
  float trainZ = 0;
  float moveHeading = 0;  // heading of segment passedSegments
  int32_t passedSegments = 0;
  int32_t nextSegment = 0;  // always passedSegments + 200 once the course is built
  float cameraYaw = 0;      // eases toward moveHeading
};

struct WorldState {
  CommonTrackModels common;
  CourseModels course;
  SegmentRings rings;
  SceneryRecord scenery[SceneryRecordCount];
  TrackCursor mainCursor;
  TrackCursor sideCursor;
  TrackFollower follower;
  SegmentRecord segmentRecords[SegmentRecordCount];
};
