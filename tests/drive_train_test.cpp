/*
 * Checks the train's arithmetic one frame at a time, at 30 frames a second, on states built by
 * hand, without a kit or a scene. The handles in a TrainState drive its speed through updateSpeed,
 * while updateBrakeGauge and monitorRun take the same train and write to a BrakeGauge or a
 * RunRecord. Those two carry a braking count, a needle position and recorded faults from call to
 * call, so the number and order of calls matter. Tests that want an independent result build a new
 * gauge or record, and tests of build-up keep one through a loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "drive/train.h"
#include "state/game_state.h"

namespace {

// Only the speed and the two notches are set here. The clock, course and distance keep
// TrainState's defaults, so a test that depends on them has to fill them in itself.
TrainState trainAt(double speed, int32_t brakeNotch, int32_t powerNotch) {
  TrainState train;
  train.speed = speed;
  train.brakeNotch = brakeNotch;
  train.powerNotch = powerNotch;
  return train;
}

// The tutorial step moves only the clock on course 1: step 0 starts at 10:59:20, the normal run 15
// seconds later, both 455 from the stop. Every start is in the emergency notch with the power off,
// standing and not paused.
TEST(TrainStart, EachRunAndCourseStartsAtItsTimeAndDistance) {
  struct Case {
    int32_t courseNumber, tutorialStep;
    int32_t hour, minute, second, distanceToStop;
  };
  const Case cases[] = {
      {1, 0, 10, 59, 20, 455},
      {1, NormalRunTutorialStep, 10, 59, 35, 455},
      {2, NormalRunTutorialStep, 11, 1, 10, 320},
  };
  for (const Case& c : cases) {
    const TrainState train = trainStartState(c.courseNumber, c.tutorialStep);
    EXPECT_EQ(std::tie(train.hour, train.minute, train.second),
              std::tie(c.hour, c.minute, c.second))
        << c.courseNumber << ' ' << c.tutorialStep;
    EXPECT_EQ(train.distanceToStop, c.distanceToStop);
    EXPECT_EQ(train.courseNumber, c.courseNumber);
    EXPECT_EQ(std::tie(train.brakeNotch, train.powerNotch, train.pauseSelection),
              std::tuple(EmergencyNotch, 0, NotPaused));
    EXPECT_EQ(train.speed, 0.0);
  }
}

// One frame at 40 km/h: the notch's rate per second over 30 frames, plus the constant resistance.
TEST(TrainSpeed, EveryNotchActsAtItsRatePerSecond) {
  struct Case {
    int32_t brakeNotch, powerNotch;
    double kmhPerSecond;  // positive accelerates
  };
  const Case cases[] = {
      {0, 1, 0.5},         {0, 2, 1.0},      {0, 3, 1.5},      {0, 4, 2.0},      {0, 5, 2.5},
      {1, 0, -0.24133},    {2, 0, -0.48267}, {3, 0, -0.96533}, {4, 0, -1.38767}, {5, 0, -1.81},
      {6, 0, -2.23233},    {7, 0, -3.13733}, {8, 0, -3.62},    {9, 0, -4.6},     {0, 0, 0.0},
      {8, 5, -3.62 + 2.5},  // both handles act in one frame
  };
  for (const Case& c : cases) {
    TrainState train = trainAt(40.0, c.brakeNotch, c.powerNotch);
    updateSpeed(train);
    // Adding back the frame's 0.01 resistance and multiplying by 30 recovers the rate. P5 leaves
    // 40 + 2.5 / 30 - 0.01 = 40.0733, which gives 2.5 again. The tolerance covers rates listed to
    // five decimals.
    EXPECT_NEAR((train.speed - 40.0 + 0.01) * 30, c.kmhPerSecond, 1e-4)
        << "B" << c.brakeNotch << " P" << c.powerNotch;
  }
}

TEST(TrainSpeed, FullPowerFromStandstillGainsNet2Point2PerSecond) {
  TrainState train = trainAt(0.0, 0, 5);
  updateSpeed(train);
  // Below 0.1 km/h there is no resistance yet.
  EXPECT_DOUBLE_EQ(train.speed, 2.5 / 30);
  const double afterFirstFrame = train.speed;
  // The first of these frames starts at 0.083 but already pays resistance, because power lifts it
  // to 0.167 and the threshold is judged after that. Thirty frames therefore gain 2.5 - 30 × 0.01
  // = 2.2.
  for (int frame = 0; frame < 30; ++frame) updateSpeed(train);
  EXPECT_NEAR(train.speed - afterFirstFrame, 2.2, 1e-9);
}

TEST(TrainSpeed, PowerStopsAt80SoTheTopIsAbout80Point07) {
  TrainState train = trainAt(0.0, 0, 5);
  double top = 0.0;
  // At a net 2.2 per second, 80 is reached after about 1,100 frames; the rest let the speed hover
  // around the limit so that the peak is found.
  for (int frame = 0; frame < 3000; ++frame) {
    updateSpeed(train);
    top = std::max(top, train.speed);
  }
  // Above the limit the train loses 0.01 a frame until it is under 80, so power returns from 79.99
  // or higher and lifts it to at least 79.99 + 0.0733 = 80.063.
  EXPECT_GT(top, 80.06);
  EXPECT_LT(top, 80.0 + 2.5 / 30 - 0.01 + 1e-9);
  // The limit itself counts as reached: at exactly 80 power adds nothing and only the resistance
  // acts.
  TrainState atLimit = trainAt(80.0, 0, 5);
  updateSpeed(atLimit);
  EXPECT_DOUBLE_EQ(atLimit.speed, 79.99);
}

// The speed stays at one frame's worth of power however long the handles are held: P5 gives 2.5 /
// 30 = 5 / 60 = 0.083. That is under the 0.1 threshold, where a brake wipes out what the last
// frame left, so nothing accumulates, whether in B1 or in the emergency notch.
TEST(TrainSpeed, PowerAgainstAnyBrakeCreepsAtAFixedSpeed) {
  for (int32_t brake : {1, 8, 9}) {
    for (int32_t power : {1, 5}) {
      TrainState train = trainAt(0.0, brake, power);
      for (int frame = 0; frame < 100; ++frame) updateSpeed(train);
      EXPECT_DOUBLE_EQ(train.speed, power / 60.0) << "B" << brake << " P" << power;
    }
  }
}

TEST(TrainSpeed, BelowTheThresholdOnlyABrakeStopsTheTrain) {
  TrainState coasting = trainAt(0.105, 0, 0);
  updateSpeed(coasting);
  EXPECT_NEAR(coasting.speed, 0.095, 1e-12);
  for (int frame = 0; frame < 100; ++frame) updateSpeed(coasting);
  EXPECT_NEAR(coasting.speed, 0.095, 1e-12) << "no resistance below 0.1";

  // The weakest notch is enough, since below the threshold a brake sets the speed to exactly 0
  // instead of subtracting its rate.
  coasting.brakeNotch = 1;
  updateSpeed(coasting);
  EXPECT_EQ(coasting.speed, 0.0);

  TrainState standing = trainAt(0.0, EmergencyNotch, 0);
  for (int frame = 0; frame < 100; ++frame) updateSpeed(standing);
  EXPECT_EQ(standing.speed, 0.0);
}

// At exactly 0.1 the brake still takes its full step of 4.6 / 30 = 0.153, leaving -0.053, and the
// next call sets 0. Code that reads the speed in between must cope with a small negative value.
TEST(TrainSpeed, AHardStopDipsBelowZeroForOneFrame) {
  TrainState train = trainAt(0.1, EmergencyNotch, 0);
  updateSpeed(train);
  EXPECT_DOUBLE_EQ(train.speed, 0.1 - 4.6 / 30);
  updateSpeed(train);
  EXPECT_EQ(train.speed, 0.0);
}

// Dividing by 3.6 turns km/h into metres per second and by 30 into metres per frame, hence 108.
TEST(TrainDistance, FrameDistanceIsSpeedOver108) {
  EXPECT_DOUBLE_EQ(frameDistance(108.0), 1.0);
  EXPECT_DOUBLE_EQ(frameDistance(50.0), 50.0 / 108);
  EXPECT_EQ(frameDistance(0.0), 0.0);
}

TEST(BrakeGauge, TargetByNotchSpeedAndBrakingTime) {
  struct Case {
    int32_t brakeNotch;
    double speed;
    int32_t brakingFramesBefore;
    int32_t target, brakingFramesAfter;
  };
  // The hold is decided on the count before this frame is added: 59 still gives the table's 300
  // and becomes 60, while 60 gives 80 and stays there. Releasing the brake resets the count to 0.
  const Case cases[] = {
      {8, 40.0, 59, 300, 60},  // still within the first two seconds
      {8, 40.0, 60, 80, 60},   // held after two seconds at speed
      {8, 6.0, 60, 80, 60},
      {8, 5.99, 60, 300, 60},  // slow again: the table pressure
      {4, 40.0, 60, 80, 60},
      {3, 40.0, 60, 80, 60},  // the table's 80 is not above 80: never held, same value
      {2, 40.0, 60, 40, 60},
      {1, 40.0, 0, 20, 1},
      {9, 40.0, 37, 380, 37},  // the emergency notch does not count
      {0, 40.0, 60, 0, 0},
  };
  for (const Case& c : cases) {
    BrakeGauge gauge;
    gauge.brakingFrames = c.brakingFramesBefore;
    updateBrakeGauge(gauge, trainAt(c.speed, c.brakeNotch, 0));
    EXPECT_EQ(gauge.targetPressure, c.target) << "B" << c.brakeNotch << " at " << c.speed;
    EXPECT_EQ(gauge.brakingFrames, c.brakingFramesAfter) << "B" << c.brakeNotch;
  }
}

TEST(BrakeGauge, ServiceBrakeShowsTheTablePressureForSixtyFramesThenTheHold) {
  BrakeGauge gauge;
  const TrainState train = trainAt(30.0, 8, 0);
  for (int frame = 1; frame <= 60; ++frame) {
    updateBrakeGauge(gauge, train);
    ASSERT_EQ(gauge.targetPressure, 300) << frame;
  }
  updateBrakeGauge(gauge, train);
  EXPECT_EQ(gauge.targetPressure, 80);

  // The emergency notch in between keeps the count where it stood.
  BrakeGauge resumed;
  for (int frame = 0; frame < 30; ++frame) updateBrakeGauge(resumed, train);
  updateBrakeGauge(resumed, trainAt(30.0, EmergencyNotch, 0));
  EXPECT_EQ(resumed.brakingFrames, 30);
  // Counting goes on from 30 to 31, whereas a release in between would have started it again from
  // 0.
  updateBrakeGauge(resumed, train);
  EXPECT_EQ(resumed.brakingFrames, 31);
}

TEST(BrakeGauge, NeedleStepsByAFourteenthAndCreepsTheLastKilopascalsToItsTarget) {
  BrakeGauge gauge;
  // Standing still keeps the target at 300 for all 200 frames, because the drop to 80 needs 6 km/h
  // or more.
  const TrainState train = trainAt(0.0, 8, 0);
  std::vector<int32_t> shown;
  for (int frame = 0; frame < 200; ++frame) {
    updateBrakeGauge(gauge, train);
    shown.push_back(gauge.shownPressure);
  }
  // The step is a whole-number fourteenth of the gap: 300 / 14 gives 21, 279 / 14 gives 19 and 260
  // / 14 gives 18. Such a step becomes 0 once the gap is under 14, so the last stretch needs a
  // step of its own.
  EXPECT_EQ(std::vector<int32_t>(shown.begin(), shown.begin() + 3),
            (std::vector<int32_t>{21, 40, 58}));
  EXPECT_EQ(shown.back(), 300);

  BrakeGauge emergency;
  for (int frame = 0; frame < 200; ++frame)
    updateBrakeGauge(emergency, trainAt(0.0, EmergencyNotch, 0));
  EXPECT_EQ(emergency.shownPressure, 380);

  // Released, the needle comes back to 0 rather than resting on a leftover pressure.
  for (int frame = 0; frame < 200; ++frame) updateBrakeGauge(emergency, trainAt(0.0, 0, 0));
  EXPECT_EQ(emergency.shownPressure, 0);
}

// Close to the target the needle moves by a fixed 5. From 297 it overshoots to 302 and returns,
// while from 295 it lands on 300 and stays.
TEST(BrakeGauge, WithinFiveOfAMissedTargetTheNeedleAlternates) {
  BrakeGauge gauge;
  gauge.shownPressure = 297;
  gauge.brakingFrames = 10;
  std::vector<int32_t> shown;
  for (int frame = 0; frame < 4; ++frame) {
    updateBrakeGauge(gauge, trainAt(0.0, 8, 0));
    shown.push_back(gauge.shownPressure);
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{302, 297, 302, 297}));

  BrakeGauge exact;
  exact.shownPressure = 295;
  updateBrakeGauge(exact, trainAt(0.0, 8, 0));
  updateBrakeGauge(exact, trainAt(0.0, 8, 0));
  EXPECT_EQ(exact.shownPressure, 300) << "a hit target holds still";
}

TEST(RunMonitor, OverspeedRecordsTheLargestRoundedExcess) {
  struct Step {
    double speed;
    int32_t maxOverspeed;
  };
  // The record is shared by all steps, so their order matters. The excess is over 50 and halves
  // round up: 52.5 gives 3. At 50.9 the excess of 1 is smaller than the recorded 2 and changes
  // nothing.
  const Step steps[] = {{50.0, 0}, {50.3, 0}, {50.6, 1}, {51.2, 1},
                        {51.6, 2}, {50.9, 2}, {52.5, 3}};
  RunRecord record;
  TrainState train = trainStartState(2, NormalRunTutorialStep);
  train.hour = 11;
  train.minute = 2;  // after the departure, so nothing else is recorded
  // The start state is in the emergency notch, which would set emergencyWhileMoving as soon as the
  // train has speed.
  train.brakeNotch = 0;
  for (const Step& step : steps) {
    train.speed = step.speed;
    monitorRun(record, train);
    EXPECT_EQ(record.maxOverspeed, step.maxOverspeed) << step.speed;
  }
  EXPECT_FALSE(record.emergencyWhileMoving || record.departedEarly || record.powerNearStop);
}

TEST(RunMonitor, FaultFlagsAtTheirBoundariesAndNeverReset) {
  struct Case {
    const char* name;
    int32_t courseNumber;
    int32_t hour, minute, second;
    double speed;
    int32_t brakeNotch, powerNotch, distanceToStop;
    bool emergencyWhileMoving, departedEarly, powerNearStop;
  };
  // Rows come in pairs on either side of a limit: moving means 0.1 km/h or more, 45 m still counts
  // as near the stop, and the departure second itself is on time. Course 1 departs at 11:00:00,
  // course 2 at 11:01:20.
  const Case cases[] = {
      {"emergency moving", 1, 11, 0, 30, 0.1, 9, 0, 300, true, false, false},
      {"emergency creeping", 1, 11, 0, 30, 0.09, 9, 0, 300, false, false, false},
      {"one second early", 1, 10, 59, 59, 0.1, 0, 1, 300, false, true, false},
      {"on time", 1, 11, 0, 0, 0.1, 0, 1, 300, false, false, false},
      {"early, not moving", 1, 10, 59, 40, 0.09, 0, 1, 300, false, false, false},
      {"course 2 early", 2, 11, 1, 19, 0.1, 0, 1, 300, false, true, false},
      {"course 2 on time", 2, 11, 1, 20, 0.1, 0, 1, 300, false, false, false},
      {"course 2 before course 1's departure", 2, 10, 59, 0, 0.1, 0, 1, 300, false, true, false},
      {"power at 45 m", 1, 11, 0, 30, 20.0, 0, 1, 45, false, false, true},
      {"power at 46 m", 1, 11, 0, 30, 20.0, 0, 1, 46, false, false, false},
      {"coasting at 45 m", 1, 11, 0, 30, 20.0, 0, 0, 45, false, false, false},
  };
  for (const Case& c : cases) {
    RunRecord record;
    TrainState train = trainAt(c.speed, c.brakeNotch, c.powerNotch);
    train.courseNumber = c.courseNumber;
    train.hour = c.hour;
    train.minute = c.minute;
    train.second = c.second;
    train.distanceToStop = c.distanceToStop;
    monitorRun(record, train);
    EXPECT_EQ(std::tie(record.emergencyWhileMoving, record.departedEarly, record.powerNearStop),
              std::tie(c.emergencyWhileMoving, c.departedEarly, c.powerNearStop))
        << c.name;

    // Standing still after the departure with the handles off clears nothing.
    const RunRecord before = record;
    monitorRun(record, trainAt(0.0, 0, 0));
    EXPECT_EQ(std::tie(record.emergencyWhileMoving, record.departedEarly, record.powerNearStop),
              std::tie(before.emergencyWhileMoving, before.departedEarly, before.powerNearStop))
        << c.name;
  }
}

}  // namespace
