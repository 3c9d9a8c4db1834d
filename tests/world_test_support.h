#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "drive/train.h"
#include "platform/headless/headless_kit.h"
#include "state/game_state.h"
#include "test_support.h"
#include "world/course.h"
#include "world/track_follower.h"
#include "world/world_build.h"

// Tolerance of the course's reference points, in metres.
constexpr float ReferenceTolerance = 0.01f;
constexpr double TopSpeed = 80.0;  // km/h: under one segment per frame, so no boundary is skipped

// Every file a course loads. The headless kit only needs a model file to exist and a picture to
// have a size, so each is a few bytes.
inline void writeCourseAssets() {
  for (const AssetFile& file : AssetFiles)
    if (file.kind == AssetKind::Model) writeStandIn(file);
  for (const AssetFile& picture :
       {Asset::DeparturePlate1, Asset::DeparturePlate2, Asset::ArrivalPlate2, Asset::ArrivalPlate3,
        Asset::StationBoard1, Asset::StationBoard2, Asset::StationBoard3, Asset::TutorialSheet,
        Asset::Sky})
    writeStandIn(picture);
}

// A game with its common track models loaded, in a working directory of course files, ready to
// build a course and drive along it.
class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeCourseAssets();
    loadCommonTrackModels(world.common, kit);
    game.screens.compositionScreen = kit.makeScreen(LogicalWidth, LogicalHeight, true);
    // A release here is the one of a course being left.
    game.scene.leavingScene = SceneId::Driving;
  }

  void build(int32_t course, int32_t tutorialStep = NormalRunTutorialStep) {
    this->course = course;
    game.driving.train.courseNumber = course;
    game.run.tutorialStep = tutorialStep;
    buildWorld(game, kit);
    distanceToStop = stopDistance(course);
  }

  // Drives at top speed until the stream step for segment N has run; at most two frames a metre.
  void streamThrough(int32_t segment) {
    const int frames = 2 * std::max(0, segment - world.follower.nextSegment + 1);
    ASSERT_TRUE(stepWhile(
        [&] { return world.follower.nextSegment <= segment; },
        [&] { followTrack(world, kit, course, frameDistance(TopSpeed), distanceToStop); }, frames))
        << "segment " << segment << " was never laid";
  }

  // The model file's name behind a live handle, "" for an empty or dead one.
  std::string fileOf(ModelHandle handle) const {
    const HeadlessModel* model = kit.model(handle);
    if (!model) return "";
    return model->path.substr(model->path.find_last_of('\\') + 1);
  }

  Vec3 positionOf(ModelHandle handle) const {
    const HeadlessModel* model = kit.model(handle);
    return model ? model->position : Vec3{-1e9f, -1e9f, -1e9f};
  }
  Vec3 rotationOf(ModelHandle handle) const {
    const HeadlessModel* model = kit.model(handle);
    return model ? model->rotation : Vec3{-1e9f, -1e9f, -1e9f};
  }

  WorkingDirectory directory;
  HeadlessKit kit;
  GameState game;
  WorldState& world = game.world;
  int32_t course = 1;
  int32_t distanceToStop = 0;
};

// The main track's cursor before segment s is laid: P(s) and the heading of segment s - 1.
inline TrackCursor mainCursorAt(int32_t course, int32_t segment) {
  TrackCursor cursor;
  for (int32_t s = 0; s < segment; ++s) laySegment(cursor, course, TrackId::Main, s);
  return cursor;
}

// Whether a point (a cursor or a model position) is at (x, z) within the reference tolerance.
template <class Point>
::testing::AssertionResult isNear(const Point& point, float x, float z) {
  if (std::fabs(point.x - x) <= ReferenceTolerance && std::fabs(point.z - z) <= ReferenceTolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << point.x << ", " << point.z << ") is not near (" << x << ", " << z << ")";
}
