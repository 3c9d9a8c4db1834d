// The driving scene through whole loop turns on the headless kit: the course's load frame and the
// order of a running frame.

#include "drive/driving_scene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/game.h"
#include "drive/train_sounds.h"
#include "driving_scene_support.h"

namespace {

class DrivingScene : public DrivingSceneTest {
 protected:
  // The course's sounds, each 10 ms long but the rail-joint click, which lasts 150 ms.
  static void writeTrainSounds() {
    for (const AssetFile& sound : TrainSoundFiles) writeStandIn(sound);
    writeStandIn(Asset::FlangeSound, 6615);
  }

  const HeadlessSound& sound(TrainSound slot) {
    return *kit.sound(trainSound(game.resources.course, slot));
  }

  // The volumes set for the slot this turn, in order.
  std::vector<int> volumesSet(TrainSound slot) {
    std::vector<int> set;
    for (const SoundRecord& record : kit.currentTurn().sounds)
      if (record.op == SoundOp::Volume && record.sound == trainSound(game.resources.course, slot))
        set.push_back(record.value);
    return set;
  }
};

TEST_F(DrivingScene, LoadFrameSetsTheCourseUpAndTheNextTurnRunsItsFirstFrame) {
  enterCourse(NormalRunTutorialStep);
  game.scene.frameCycle = 17;
  runDriving(game, kit);

  EXPECT_EQ(game.run.drivePhase, DrivePhase::Running);
  EXPECT_EQ(game.scene.frameCycle, 0) << "the clock's first tick comes on the 30th frame";
  const TrainState& train = game.driving.train;
  EXPECT_EQ(std::tie(train.hour, train.minute, train.second), std::tuple(10, 59, 35));
  EXPECT_EQ(std::tie(train.brakeNotch, train.powerNotch, train.distanceToStop),
            std::tuple(9, 0, 455));
  EXPECT_EQ(game.driving.record.lastNotchSum, 9);
  ASSERT_NE(kit.image(game.resources.course.cab), nullptr);
  EXPECT_EQ(kit.image(game.resources.course.cab)->path, "Assets\\Image\\Cab.png");
  EXPECT_EQ(kit.image(game.resources.course.cabSheet)->path, "Assets\\Image\\GameMap.png");
  EXPECT_EQ(kit.image(game.resources.course.sky)->path, "Assets\\Image\\Background.png");
  EXPECT_EQ(game.world.follower.nextSegment, 200);
}

// Each course's cab display draws into a clean 1920 × 1080 screen. When the kit has no room for a
// fresh one, the old screen is cleared and kept, so the desk is still composed.
class CompositionRenewal : public DrivingSceneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CompositionRenewal, LoadFrameRenewsTheScreenOrClearsTheOldOne) {
  const bool refused = GetParam();
  enterCourse(NormalRunTutorialStep);
  const ImageHandle old = game.screens.compositionScreen;
  kit.makeScreenFails = refused;
  turn();
  kit.makeScreenFails = false;
  const ImageHandle now = game.screens.compositionScreen;
  const HeadlessImage* screen = kit.image(now);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->screen && screen->withAlpha);
  EXPECT_EQ(std::tie(screen->width, screen->height), std::tuple(LogicalWidth, LogicalHeight));
  EXPECT_EQ(now == old, refused);
  EXPECT_EQ(kit.image(old) != nullptr, refused);
  const std::vector<DrawRecord> frame = draws();
  EXPECT_EQ(refused, std::any_of(frame.begin(), frame.end(), [&](const DrawRecord& d) {
              return d.op == DrawOp::Clear && d.target == old;
            }));
  turn();
  EXPECT_EQ(draws().back().image, now) << "the desk is composed from it";
}

INSTANTIATE_TEST_SUITE_P(FreshOrRefused, CompositionRenewal, ::testing::Bool());

// The desk hides the world outside the windscreen, so only the windscreen is drawn; without the
// cab's picture the world fills the window.
TEST_F(DrivingScene, TheWorldFillsTheWindowWhenTheCabPictureIsMissing) {
  std::filesystem::remove("Assets/Image/Cab.png");
  startCourse(NormalRunTutorialStep);
  turn();
  int worldDraws = 0;
  for (const DrawRecord& d : draws())
    if (d.op == DrawOp::Model || d.image == game.resources.course.sky) {
      EXPECT_TRUE(d.area == (DrawArea{0, 0, 1366, 768}));
      worldDraws++;
    }
  EXPECT_GT(worldDraws, 10);
}

TEST_F(DrivingScene, LoadFrameStartsTheLoopsThatStaySilentThroughTheLoopsVolumeReset) {
  writeTrainSounds();
  enterCourse(NormalRunTutorialStep);
  turn();
  EXPECT_EQ(sound(TrainSound::Flange).path, "Assets\\Sound\\Flange.wav");
  EXPECT_EQ(sound(TrainSound::FirstStation).path, "Assets\\Sound\\Kestrin.wav");
  for (TrainSound loop : {TrainSound::BrakeStop, TrainSound::Inverter}) {
    EXPECT_EQ(kit.isSoundPlaying(trainSound(game.resources.course, loop)), 1);
    EXPECT_EQ(sound(loop).heardVolume, 0);
  }

  // Standing in B9: each turn the loop raises every slot to full volume and the running frame
  // silences both loops again; only the latter is heard.
  for (int frame = 0; frame < 3; ++frame) {
    turn();
    for (TrainSound loop : {TrainSound::BrakeStop, TrainSound::Inverter}) {
      EXPECT_EQ(volumesSet(loop), (std::vector<int>{153, 0})) << frame;
      EXPECT_EQ(sound(loop).heardVolume, 0) << frame;
    }
  }
}

TEST_F(DrivingScene, SoftJointClicksSoundAtHalfVolumeToTheirEndThroughTheLoopsVolumeReset) {
  writeTrainSounds();
  enterCourse(NormalRunTutorialStep);
  turn();
  game.driving.train.brakeNotch = 0;
  game.driving.train.speed = 40.0;
  const SoundHandle flange = trainSound(game.resources.course, TrainSound::Flange);

  // Coasting from 455 m: loud clicks at 445 and 442, soft ones at 438 and 435, loud again at 425.
  ASSERT_TRUE(turnWhile([&] { return game.driving.train.distanceToStop > 439; }, 60));
  ASSERT_EQ(kit.isSoundPlaying(flange), 0);
  std::vector<int> heardWhileClicking;
  int softClicks = 0;
  for (int frame = 0; game.driving.train.distanceToStop > 426; ++frame) {
    ASSERT_LT(frame, 50) << "the train never reached 426 m";
    turn();
    for (const SoundRecord& play : kit.currentTurn().sounds)
      if (play.op == SoundOp::Play && play.sound == flange) {
        EXPECT_EQ(play.volume, 78) << game.driving.train.distanceToStop;
        softClicks++;
      }
    if (kit.isSoundPlaying(flange) == 1)
      heardWhileClicking.push_back(sound(TrainSound::Flange).heardVolume);
  }
  EXPECT_EQ(softClicks, 2);
  EXPECT_GE(heardWhileClicking.size(), 8u);
  for (int heard : heardWhileClicking) EXPECT_EQ(heard, 78);

  // Played out, the click goes back to the loop's full volume; the loud ones are heard at it.
  EXPECT_EQ(kit.isSoundPlaying(flange), 0);
  EXPECT_EQ(sound(TrainSound::Flange).heardVolume, 153);
  ASSERT_TRUE(turnWhile([&] { return game.driving.train.distanceToStop > 425; }, 5));
  EXPECT_EQ(kit.currentTurn().sounds.back().volume, 153);
  turn();
  EXPECT_EQ(sound(TrainSound::Flange).heardVolume, 153);
}

TEST_F(DrivingScene, ALeverPlayersStickLosesItsDeadZoneForTheDrive) {
  startCourse(NormalRunTutorialStep, 1, ControlType::Lever);
  EXPECT_EQ(kit.padDeadZone, 0.0);
}

TEST_F(DrivingScene, KeysAndPadButtonsLeaveTheDeadZoneAsItWas) {
  startCourse(NormalRunTutorialStep, 1, ControlType::Pad);
  EXPECT_EQ(kit.padDeadZone, 0.35);
}

TEST_F(DrivingScene, RunningFrameDrawsTheDeskThenTheWorldThenLaysTheDeskOverIt) {
  enterCourse(NormalRunTutorialStep);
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
    return d.op == DrawOp::Stretched && d.image == game.resources.course.sky;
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
  enterCourse(NormalRunTutorialStep);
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

// The gauge aims with the speed this frame leaves: a heavy notch held at speed shows 80 kPa only
// while that speed is 6 km/h or more, so a frame that crosses 6 km/h either way aims at once.
TEST_F(DrivingScene, TheGaugeAimsByTheSpeedOfTheFrameItIsIn) {
  struct Case {
    int32_t brakeNotch, powerNotch;
    double speed;
    int32_t target;
  };
  const Case cases[] = {
      {8, 0, 6.05, 300},  // braked below 6 km/h in this frame
      {5, 5, 5.995, 80},  // power outpulls B5 past 6 km/h
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.brakeNotch);
    startCourse(NormalRunTutorialStep);
    TrainState& train = game.driving.train;
    std::tie(train.brakeNotch, train.powerNotch, train.speed) =
        std::tuple(c.brakeNotch, c.powerNotch, c.speed);
    game.driving.record.lastNotchSum = c.brakeNotch + c.powerNotch;
    BrakeGauge& gauge = game.driving.gauge;
    gauge.brakingFrames = 60;
    gauge.targetPressure = gauge.shownPressure = 200;
    turn();
    ASSERT_NE(train.speed < 6.0, c.speed < 6.0) << train.speed;
    EXPECT_EQ(gauge.targetPressure, c.target);
  }
}

// The run is watched once the train has moved: power taken off on the frame that brings the
// marker within 45 m was still in for that frame's metre.
TEST_F(DrivingScene, PowerCutOnTheFrameThatReaches45MetresStillCountsAsPowerNearTheStop) {
  startCourse(NormalRunTutorialStep);
  TrainState& train = game.driving.train;
  std::tie(train.brakeNotch, train.powerNotch, train.speed, train.distanceToStop) =
      std::tuple(0, 1, 20.0, 46);
  game.driving.record.lastNotchSum = 1;
  // 20 km/h is 0.19 m a frame: this frame passes the end of the segment.
  TrackFollower& follower = game.world.follower;
  follower.trainZ = game.world.segmentRecords[follower.passedSegments].endZ - 0.05f;
  press(KeyCode::Up);
  ASSERT_EQ(train.distanceToStop, 45);
  EXPECT_EQ(train.powerNotch, 0);
  EXPECT_TRUE(game.driving.record.powerNearStop);
}

// More than 10 m past the marker the emergency brake comes after the driver's input, so neither a
// release nor a power notch reaches the next frame's speed.
TEST_F(DrivingScene, PastTheOverrunLineNoReleaseOrPowerOutlastsItsFrame) {
  for (int key : {KeyCode::Left, KeyCode::Down}) {
    SCOPED_TRACE(key);
    startCourse(NormalRunTutorialStep);
    TrainState& train = game.driving.train;
    std::tie(train.brakeNotch, train.speed, train.distanceToStop) = std::tuple(9, 10.0, -11);
    press(key);
    EXPECT_EQ(std::tie(train.brakeNotch, train.powerNotch), std::tuple(9, 0));
    const double speed = train.speed;
    turn();
    EXPECT_NEAR(train.speed, speed - 4.6 / 30 - 0.01, 1e-9) << "the emergency notch brakes";
  }
}

TEST_F(DrivingScene, NothingOfTheRunMovesWhilePaused) {
  enterCourse(NormalRunTutorialStep);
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
