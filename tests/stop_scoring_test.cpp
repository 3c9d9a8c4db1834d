// The stop at the platform: when a standing train is accepted, how its four parts are scored, and
// how the driving scene hands the frozen picture over to the result screen.

#include "drive/stop_scoring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "app/game.h"
#include "drive/train_sounds.h"
#include "driving_scene_support.h"
#include "world_test_support.h"

namespace {

constexpr int32_t SecondsPerDay = 24 * 60 * 60;
constexpr int32_t CourseOneArrival = (11 * 60 + 1) * 60;  // 11:01:00 at Dovrel

// A train of course 1 standing d metres short of the marker, t seconds before its arrival time.
TrainState standingTrain(int32_t d, int32_t t, int32_t brakeNotch) {
  TrainState train;
  train.courseNumber = 1;
  train.distanceToStop = d;
  train.brakeNotch = brakeNotch;
  train.speed = 0.0;
  const int32_t clock = (CourseOneArrival - t + SecondsPerDay) % SecondsPerDay;
  train.hour = clock / 3600;
  train.minute = clock / 60 % 60;
  train.second = clock % 60;
  return train;
}

TEST(StopScoring, PartsOfTheScoreAndTheirClamps) {
  struct Case {
    const char* name;
    int32_t d, t, brakeNotch;
    RunRecord record;
    int32_t position, time, handling, rules;
  };
  const RunRecord clean;
  auto changes = [](int32_t count) {
    RunRecord record;
    record.notchChanges = count;
    return record;
  };
  RunRecord workedExample;
  workedExample.notchChanges = 40;
  workedExample.emergencyWhileMoving = true;
  workedExample.maxOverspeed = 4;
  RunRecord overspeed;
  overspeed.maxOverspeed = 30;
  RunRecord early;
  early.departedEarly = true;
  RunRecord powerNear;
  powerNear.powerNearStop = true;
  const Case cases[] = {
      {"on the marker on the second in B1", 0, 0, 1, clean, 25, 25, 25, 25},
      {"5 m short", 5, 0, 1, clean, 20, 25, 25, 25},
      {"25 m past", -25, 0, 1, clean, 0, 25, 25, 25},
      {"40 m past", -40, 0, 1, clean, 0, 25, 25, 25},
      {"7 s early", 0, 7, 1, clean, 25, 18, 25, 25},
      {"7 s late", 0, -7, 1, clean, 25, 18, 25, 25},
      {"25 s early", 0, 25, 1, clean, 25, 0, 25, 25},
      {"75 s late", 0, -75, 1, clean, 25, 0, 25, 25},
      {"emergency notch", 0, 0, 9, clean, 25, 25, 17, 25},
      {"32 notch changes", 0, 0, 1, changes(32), 25, 25, 25, 25},
      {"33 notch changes", 0, 0, 1, changes(33), 25, 25, 24, 25},
      {"60 notch changes", 0, 0, 1, changes(60), 25, 25, 0, 25},
      {"power near the stop", 0, 0, 2, powerNear, 25, 25, 19, 25},
      {"30 km/h over the limit", 0, 0, 1, overspeed, 25, 25, 25, 0},
      {"early departure", 0, 0, 1, early, 25, 25, 25, 15},
      {"worked example", 2, -3, 3, workedExample, 23, 22, 5, 21},
  };
  for (const Case& c : cases) {
    const RunScore score = scoreStop(standingTrain(c.d, c.t, c.brakeNotch), c.record, RunScore{});
    EXPECT_EQ(std::tie(score.positionScore, score.timeScore, score.handlingScore, score.ruleScore),
              std::tie(c.position, c.time, c.handling, c.rules))
        << c.name;
  }
  // The worked example's total, as the result screen adds it up.
  const RunScore example = scoreStop(standingTrain(2, -3, 3), workedExample, RunScore{});
  EXPECT_EQ(example.positionScore + example.timeScore + example.handlingScore + example.ruleScore,
            71);
}

// Four different parts, so that no two of them can trade places unseen.
TEST(StopScoring, TheScoreLineNamesEachPartInItsPlace) {
  RunScore score;
  score.positionScore = 23;
  score.timeScore = 22;
  score.handlingScore = 5;
  score.ruleScore = 21;
  EXPECT_EQ(scoreLine(3, score), "course 3: position 23, time 22, handling 5, rules 21, total 71");
}

TEST(StopScoring, TheCreditOfTheCourseIsWhatThePenaltiesAreTakenFrom) {
  RunScore credit;
  credit.handlingScore = 10;
  credit.ruleScore = 3;
  RunRecord record;
  record.maxOverspeed = 2;
  const RunScore score = scoreStop(standingTrain(0, 0, 4), record, credit);
  EXPECT_EQ(score.handlingScore, 7);
  EXPECT_EQ(score.ruleScore, 1);
}

TEST(StopScoring, OnlyAStandingTrainWithABrakeInNoMoreThanFiveMetresShortIsAccepted) {
  struct Case {
    int32_t d;
    double speed;
    int32_t brakeNotch;
    bool accepted;
  };
  // Creeping under P5 with a brake in keeps the speed below 0.1 km/h without standing; a braking
  // step may leave it just below zero.
  const Case cases[] = {
      {6, 0.0, 1, false}, {5, 0.0, 1, true},  {-300, 0.0, 9, true},    {0, 0.05, 0, false},
      {0, 0.0, 0, false}, {0, 0.1, 1, false}, {0, 5.0 / 60, 1, false}, {0, -0.004, 1, true},
  };
  for (const Case& c : cases) {
    TrainState train = standingTrain(c.d, 0, c.brakeNotch);
    train.speed = c.speed;
    EXPECT_EQ(stopAccepted(train), c.accepted)
        << c.d << " m, " << c.speed << " km/h, B" << c.brakeNotch;
  }
}

TEST(StopScoring, ArrivalOffsetUsesTheArrivalStationOfTheCourse) {
  TrainState train = standingTrain(0, 0, 1);
  EXPECT_EQ(arrivalOffset(train), 0);
  train.courseNumber = 2;  // due at Vantry at 11:02:20
  EXPECT_EQ(arrivalOffset(train), 80);
}

// The driving scene of a scored course 1 through whole loop turns, the train placed by hand close
// to the marker.
class StopJudge : public DrivingSceneTest {
 protected:
  // The train halts on the next frame in B1, d metres short, 2 s before its arrival time.
  void placeTrain(int32_t d) {
    TrainState& train = game.driving.train;
    const TrainState placed = standingTrain(d, 2, 1);
    std::tie(train.distanceToStop, train.brakeNotch, train.hour, train.minute, train.second) =
        std::tie(placed.distanceToStop, placed.brakeNotch, placed.hour, placed.minute,
                 placed.second);
    train.speed = 0.05;
    game.driving.record.lastNotchSum = 1;
  }
};

TEST_F(StopJudge, AReleaseOnTheHaltingFrameIsNotAStopUntilABrakeGoesInAgain) {
  startCourse(NormalRunTutorialStep);
  placeTrain(3);
  press(KeyCode::Left);
  EXPECT_EQ(game.driving.train.speed, 0.0);
  EXPECT_EQ(game.driving.train.brakeNotch, 0);
  EXPECT_EQ(game.run.drivePhase, DrivePhase::Running);
  for (int frame = 0; frame < 30; ++frame) turn();
  EXPECT_EQ(game.run.drivePhase, DrivePhase::Running) << "standing released is no stop";

  press(KeyCode::Right);
  EXPECT_EQ(game.run.drivePhase, DrivePhase::Results);
}

TEST_F(StopJudge, SixMetresShortIsNeverAStop) {
  startCourse(NormalRunTutorialStep);
  placeTrain(6);
  for (int frame = 0; frame < 90; ++frame) turn();
  EXPECT_EQ(game.driving.train.speed, 0.0);
  EXPECT_EQ(game.run.drivePhase, DrivePhase::Running);
}

TEST_F(StopJudge, ATutorialRunBeforeItsStopStepDoesNotEndAtTheMarker) {
  startCourse(5);
  placeTrain(0);
  turn();
  EXPECT_EQ(game.run.drivePhase, DrivePhase::Running);
}

TEST_F(StopJudge, ATutorialRunIsNotScoredAtItsStopStep) {
  startCourse(11);
  placeTrain(0);
  turn();
  EXPECT_NE(game.run.drivePhase, DrivePhase::Results);
  EXPECT_EQ(game.driving.score.positionScore, 0);
  EXPECT_EQ(game.driving.score.handlingScore, 25);
}

TEST_F(StopJudge, TheAcceptedStopKeepsTheFinishedPictureSilencesTheLoopsAndScores) {
  startCourse(NormalRunTutorialStep, 1, ControlType::Lever);
  ASSERT_EQ(kit.padDeadZone, 0.0);
  SoundHandle* sounds = game.resources.course.trainSounds;
  const int squealSlot = static_cast<int>(TrainSound::BrakeStop);
  const int inverterSlot = static_cast<int>(TrainSound::Inverter);
  ASSERT_NE(sounds[squealSlot], NoHandle);
  ASSERT_NE(sounds[inverterSlot], NoHandle);
  placeTrain(3);
  kit.padCountValue = 1;
  kit.stickYValue = -211;  // the lever in B1
  turn();

  ASSERT_EQ(game.run.drivePhase, DrivePhase::Results);
  EXPECT_EQ(game.scene.frameInScene, 1) << "the first results frame sees 1";
  const RunScore& score = game.driving.score;
  EXPECT_EQ(std::tie(score.positionScore, score.timeScore, score.handlingScore, score.ruleScore),
            std::tuple(22, 23, 25, 25));
  EXPECT_EQ(kit.padDeadZone, 0.35);

  // The copy is taken after the desk has been laid over the world, at the window's size.
  const std::vector<DrawRecord>& draws = kit.currentTurn().draws;
  auto copy = std::find_if(draws.begin(), draws.end(),
                           [](const DrawRecord& d) { return d.op == DrawOp::CopyBackBuffer; });
  ASSERT_NE(copy, draws.end());
  EXPECT_EQ(copy->image, game.screens.snapshotScreen);
  EXPECT_EQ(std::tie(copy->x1, copy->y1, copy->x2, copy->y2), std::tuple(0, 0, 1366, 768));
  auto desk = std::find_if(draws.begin(), draws.end(), [&](const DrawRecord& d) {
    return d.op == DrawOp::Stretched && d.image == game.screens.compositionScreen;
  });
  EXPECT_LT(desk, copy);

  std::vector<SoundHandle> stopped;
  for (const SoundRecord& record : kit.currentTurn().sounds)
    if (record.op == SoundOp::Stop) stopped.push_back(record.sound);
  EXPECT_EQ(stopped, (std::vector<SoundHandle>{sounds[squealSlot], sounds[inverterSlot]}));

  // No running frame follows: the clock and the train keep the values of the stop.
  const TrainState atStop = game.driving.train;
  for (int frame = 0; frame < 40; ++frame) turn();
  EXPECT_EQ(std::tie(game.driving.train.second, game.driving.train.distanceToStop),
            std::tie(atStop.second, atStop.distanceToStop));
}

}  // namespace
