// The driving scene through whole loop turns on the headless kit: the course's load frame and the
// order of a running frame.

#include "drive/driving_scene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/game.h"
#include "world_test_support.h"

namespace {

// Start-up, then straight into the driving scene as the run set-up leaves it.
void enterDriving(GameState& game, HeadlessKit& kit, int32_t tutorialStep, ControlType controls) {
  ASSERT_TRUE(startUp(game, kit));
  game.settings.saveData.controlType = controls;
  game.run.tutorialStep = tutorialStep;
  game.run.courseNumber = 1;
  game.run.drivePhase = DrivePhase::Loading;
  changeScene(game.scene, SceneId::Driving);
  advanceFrameCounters(game.scene);
}

class DrivingScene : public ::testing::Test {
 protected:
  void SetUp() override {
    writeCourseAssets();
    writePngHeader("Assets/Image/Cab.png", 1920, 1080);
    writePngHeader("Assets/Image/GameMap.png", 800, 880);
    kit.keepTurns(2);
  }

  void startDriving(int32_t tutorialStep) {
    enterDriving(game, kit, tutorialStep, ControlType::Keyboard);
  }

  // One loop turn, counted by the kit as the game's own loop would.
  void turn() {
    kit.pumpMessages();
    runTurn(game, kit);
  }

  std::vector<DrawRecord> draws() { return kit.currentTurn().draws; }

  WorkingDirectory folder;
  HeadlessKit kit;
  GameState game;
};

TEST_F(DrivingScene, LoadFrameSetsTheCourseUpAndTheNextTurnRunsItsFirstFrame) {
  startDriving(NormalRunTutorialStep);
  game.scene.frameCycle = 17;
  runDriving(game, kit);

  EXPECT_EQ(game.run.drivePhase, DrivePhase::Running);
  EXPECT_EQ(game.scene.frameCycle, 0) << "the clock's first tick comes on the 30th frame";
  const TrainState& train = game.driving.train;
  EXPECT_EQ(std::tie(train.hour, train.minute, train.second), std::tuple(10, 59, 35));
  EXPECT_EQ(std::tie(train.brakeNotch, train.powerNotch, train.distanceToStop),
            std::tuple(9, 0, 455));
  EXPECT_EQ(game.driving.record.lastNotchSum, 9);
  ASSERT_NE(kit.image(game.resources.sceneImages[1]), nullptr);
  EXPECT_EQ(kit.image(game.resources.sceneImages[1])->path, "Assets\\Image\\Cab.png");
  EXPECT_EQ(kit.image(game.resources.sheetImages[0])->path, "Assets\\Image\\GameMap.png");
  EXPECT_EQ(kit.image(game.resources.sceneImages[0])->path, "Assets\\Image\\Background.png");
  EXPECT_EQ(game.world.follower.nextSegment, 200);
}

TEST(DrivingSceneLever, OnlyALeverPlayersStickLosesItsDeadZoneForTheDrive) {
  for (ControlType controls : {ControlType::Keyboard, ControlType::Pad, ControlType::Lever}) {
    WorkingDirectory folder;
    writeCourseAssets();
    HeadlessKit kit;
    GameState game;
    enterDriving(game, kit, NormalRunTutorialStep, controls);
    runDriving(game, kit);
    EXPECT_EQ(kit.padDeadZone, controls == ControlType::Lever ? 0.0 : 0.35)
        << static_cast<int>(controls);
  }
}

TEST_F(DrivingScene, RunningFrameDrawsTheDeskThenTheWorldThenLaysTheDeskOverIt) {
  startDriving(NormalRunTutorialStep);
  turn();  // the load frame
  turn();
  const std::vector<DrawRecord> frame = draws();
  const ImageHandle composition = game.screens.compositionScreen;
  auto first = [&](auto match) {
    return std::find_if(frame.begin(), frame.end(), match) - frame.begin();
  };
  const auto deskCleared =
      first([&](const DrawRecord& d) { return d.op == DrawOp::Clear && d.target == composition; });
  const auto camera = first([](const DrawRecord& d) { return d.op == DrawOp::Camera; });
  const auto sky = first([&](const DrawRecord& d) {
    return d.op == DrawOp::Stretched && d.image == game.resources.sceneImages[0];
  });
  const auto firstModel = first([](const DrawRecord& d) { return d.op == DrawOp::Model; });
  ASSERT_LT(firstModel, static_cast<long>(frame.size()));
  EXPECT_LT(deskCleared, camera);
  EXPECT_LT(camera, sky);
  EXPECT_LT(sky, firstModel);
  EXPECT_FALSE(frame[sky].transparent);
  EXPECT_EQ(frame[sky].target, BackBuffer);

  // The composed desk is the frame's last draw, over the whole window.
  const DrawRecord& last = frame.back();
  EXPECT_EQ(last.op, DrawOp::Stretched);
  EXPECT_EQ(last.image, composition);
  EXPECT_TRUE(last.transparent);
  EXPECT_EQ(std::tie(last.x2, last.y2), std::tuple(1366, 768));
  for (size_t i = 0; i < frame.size(); ++i) {
    if (frame[i].op != DrawOp::Model) continue;
    EXPECT_EQ(frame[i].target, BackBuffer) << i;
  }
}

TEST_F(DrivingScene, ANotchPressActsFromTheNextFrameAndTheDeskShowsTheFramesStart) {
  startDriving(NormalRunTutorialStep);
  turn();
  kit.keys[KeyCode::Left] = true;
  turn();
  EXPECT_EQ(game.driving.train.brakeNotch, 8);
  EXPECT_EQ(game.driving.record.notchChanges, 1);
  // The plate drawn this frame is still the emergency notch's.
  auto plateSourceY = [&] {
    for (const DrawRecord& d : draws())
      if (d.op == DrawOp::RectImage && d.x1 == 1396 && d.y1 == 982) return d.sourceY;
    return -1;
  };
  EXPECT_EQ(plateSourceY(), 40 * 8);
  kit.keys[KeyCode::Left] = false;
  turn();
  EXPECT_EQ(plateSourceY(), 40 * 7);
}

TEST_F(DrivingScene, NothingOfTheRunMovesWhilePaused) {
  startDriving(NormalRunTutorialStep);
  turn();
  game.driving.train.brakeNotch = 0;
  game.driving.train.powerNotch = 5;
  game.driving.train.speed = 40.0;
  game.driving.train.pauseSelection = 0;
  const DrivingState before = game.driving;
  const TrackFollower follower = game.world.follower;
  for (int frame = 0; frame < 60; ++frame) turn();
  EXPECT_EQ(game.driving.train.speed, before.train.speed);
  EXPECT_EQ(game.driving.train.second, before.train.second);
  EXPECT_EQ(game.driving.train.distanceToStop, before.train.distanceToStop);
  EXPECT_EQ(game.world.follower.trainZ, follower.trainZ);
  EXPECT_EQ(game.driving.gauge.shownPressure, before.gauge.shownPressure);
}

}  // namespace
