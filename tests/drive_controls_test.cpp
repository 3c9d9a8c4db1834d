/*
 * Checks how key presses, pad directions and the lever move the brake and power notches, and what
 * follows from a move: the click, the release sound, the count of changes and the braking count
 * behind the gauge. Most tests set a starting pair with setNotches, run one input step through
 * frame, and read the result from the game state and from the sounds of the kit's current turn.
 * Changes are found by comparing the sum of both notches with the sum of the last check, so
 * opposite moves cancel out. The lever and the overrun brake write the notches after that check,
 * which is why their clicks come a frame late.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <tuple>

#include "drive/controls.h"
#include "drive/train.h"
#include "drive_test_support.h"

namespace {

class Controls : public DriveTest {
 protected:
  // Handles at the given notches, as the last change check left them.
  void setNotches(int32_t brakeNotch, int32_t powerNotch) {
    // The remembered sum is set along with the notches; otherwise the next frame would take the
    // set-up itself for a change, and click and count it.
    game.driving.train.brakeNotch = brakeNotch;
    game.driving.train.powerNotch = powerNotch;
    game.driving.record.lastNotchSum = brakeNotch + powerNotch;
  }

  // One notch-input step with the given keys and pad directions pressed this frame (hold counter
  // 1) and all others up.
  void frame(std::initializer_list<int> pressedKeys = {},
             std::initializer_list<int> pressedPadBits = {}) {
    // A new turn is begun so that only this step's sounds are counted. The counters are written
    // directly, without updateCounters, so nothing held in the kit's keys or pad reaches the step.
    nextTurn();
    for (int32_t& counter : game.input.keyCounters) counter = 0;
    for (int32_t& counter : game.input.padCounters) counter = 0;
    for (int key : pressedKeys) game.input.keyCounters[key] = 1;
    // Pad counters are indexed by position in PadCounterMasks, so each direction bit is looked up
    // there first.
    for (int bit : pressedPadBits)
      for (int i = 0; i < PadCounterCount; ++i)
        if (PadCounterMasks[i] == bit) game.input.padCounters[i] = 1;
    readNotchInput(kit, game.resources.course, game.settings.saveData.controlType, game.input,
                   game.driving);
  }

  std::tuple<int32_t, int32_t> notches() const {
    return {game.driving.train.brakeNotch, game.driving.train.powerNotch};
  }
};

// Left releases the brake and Right applies it; Up takes power off and Down adds it. A press at
// either end changes nothing and stays silent. The release sound belongs to the step from B1 to B0
// alone: taking the power from P1 to P0 only clicks.
TEST_F(Controls, EachPressStepsOneNotchAndStopsAtTheEnds) {
  struct Case {
    int32_t brake, power;
    int key;
    int32_t brakeAfter, powerAfter;
    int clicks, releaseSounds;
  };
  const Case cases[] = {
      {9, 0, KeyCode::Left, 8, 0, 1, 0},  {1, 0, KeyCode::Left, 0, 0, 1, 1},
      {0, 0, KeyCode::Left, 0, 0, 0, 0},  {8, 0, KeyCode::Right, 9, 0, 1, 0},
      {9, 0, KeyCode::Right, 9, 0, 0, 0}, {0, 1, KeyCode::Up, 0, 0, 1, 0},
      {0, 0, KeyCode::Up, 0, 0, 0, 0},    {0, 4, KeyCode::Down, 0, 5, 1, 0},
      {0, 5, KeyCode::Down, 0, 5, 0, 0},  {2, 3, KeyCode::Left, 1, 3, 1, 0},
  };
  for (const Case& c : cases) {
    setNotches(c.brake, c.power);
    game.driving.record.notchChanges = 0;
    frame({c.key});
    EXPECT_EQ(notches(), std::tuple(c.brakeAfter, c.powerAfter))
        << "B" << c.brake << " P" << c.power << " key " << c.key;
    EXPECT_EQ(playsThisTurn(TrainSound::Notch), c.clicks) << "B" << c.brake << " key " << c.key;
    EXPECT_EQ(game.driving.record.notchChanges, c.clicks);
    EXPECT_EQ(playsThisTurn(TrainSound::BrakeDecompress), c.releaseSounds);
  }
}

TEST_F(Controls, FirstReleaseOfARunCountsAndHoldingDoesNotRepeat) {
  game.driving.train = trainStartState(1, NormalRunTutorialStep);
  // A fresh record is used in place of setNotches, to show that the very first step from the
  // starting B9 already counts as a change.
  game.driving.record = RunRecord{};
  frame({KeyCode::Left});
  EXPECT_EQ(notches(), std::tuple(8, 0));
  EXPECT_EQ(game.driving.record.notchChanges, 1);
  EXPECT_EQ(game.driving.record.lastNotchSum, 8);

  // Set by hand because frame() can only give a fresh press, a counter of 1. A counter of 2 is a
  // key held for a second frame.
  game.input.keyCounters[KeyCode::Left] = 2;
  nextTurn();
  readNotchInput(kit, game.resources.course, game.settings.saveData.controlType, game.input,
                 game.driving);
  EXPECT_EQ(notches(), std::tuple(8, 0)) << "a held key is not a new press";
  EXPECT_EQ(playsThisTurn(TrainSound::Notch), 0);
}

TEST_F(Controls, ReleaseAndApplyOnOneFrameAtB1SoundTheReleaseOnly) {
  setNotches(1, 0);
  // The release is stepped first, from 1 to 0 with its sound, and the application then goes back
  // to 1. The sum is 1 before and after, so there is no click. In the other order the brake would
  // go 1, 2, 1 and the release would not sound.
  frame({KeyCode::Left, KeyCode::Right});
  EXPECT_EQ(notches(), std::tuple(1, 0));
  EXPECT_EQ(playsThisTurn(TrainSound::BrakeDecompress), 1);
  EXPECT_EQ(playsThisTurn(TrainSound::Notch), 0);
  EXPECT_EQ(game.driving.record.notchChanges, 0);

  // Trading a brake notch for a power notch leaves the sum alone too.
  frame({KeyCode::Left, KeyCode::Down});
  EXPECT_EQ(notches(), std::tuple(0, 1));
  EXPECT_EQ(playsThisTurn(TrainSound::Notch), 0);
  EXPECT_EQ(game.driving.record.notchChanges, 0);
}

TEST_F(Controls, KeyAndPadOfOneActionOnOneFrameStepOnce) {
  game.input.padPresent = true;
  kit.padCountValue = 1;
  setNotches(1, 0);
  // Here the presses come through the kit and updateCounters, so the key and the pad are both
  // really down. Right on both steps the brake once, from 1 to 2, while the pad's Down adds a
  // power notch. The sum goes from 1 to 3, yet counts as one change.
  kit.keys[KeyCode::Right] = true;
  kit.padMaskValue = PadBit::Right | PadBit::Down;
  updateCounters(game.input, kit);
  readNotchInput(kit, game.resources.course, game.settings.saveData.controlType, game.input,
                 game.driving);
  EXPECT_EQ(notches(), std::tuple(2, 1));
  EXPECT_EQ(game.driving.record.notchChanges, 1) << "one change of the sum per frame";
}

// When the sum rises with a brake notch in, a count above 45 is cut to 45 and a lower one is left
// alone. When the sum falls to 0 the count starts again from 0. Any other fall, or no change,
// keeps it.
TEST_F(Controls, NotchChangesResetTheBrakingCount) {
  struct Case {
    int32_t brake, power, brakingFrames;
    int key;
    int32_t brakingFramesAfter;
  };
  const Case cases[] = {
      {3, 0, 60, KeyCode::Right, 45},  // more brake after a long application
      {3, 0, 46, KeyCode::Right, 45}, {3, 0, 45, KeyCode::Right, 45},
      {3, 0, 30, KeyCode::Right, 30}, {3, 0, 60, KeyCode::Left, 60},  // less brake keeps the count
      {0, 1, 60, KeyCode::Down, 60},  // more power with the brake released
      {1, 2, 60, KeyCode::Down, 45},  // more power with a brake notch in raises the sum too
      {1, 0, 60, KeyCode::Left, 0},   // both handles off
      {0, 1, 20, KeyCode::Up, 0},     {9, 0, 60, KeyCode::Right, 60},  // no change at all
  };
  for (const Case& c : cases) {
    setNotches(c.brake, c.power);
    game.driving.gauge.brakingFrames = c.brakingFrames;
    frame({c.key});
    EXPECT_EQ(game.driving.gauge.brakingFrames, c.brakingFramesAfter)
        << "B" << c.brake << " P" << c.power << " frames " << c.brakingFrames << " key " << c.key;
  }
}

TEST_F(Controls, MoreBrakeAfterALongApplicationShowsTheTablePressureFifteenFramesMore) {
  setNotches(4, 0);
  game.driving.train.speed = 40.0;
  game.driving.gauge.brakingFrames = 60;
  // The press takes the count from 60 back to 45. It needs 15 gauge updates to climb to 60 again,
  // and for those the target is 150; the sixteenth drops to 80.
  frame({KeyCode::Right});
  for (int gaugeFrame = 1; gaugeFrame <= 15; ++gaugeFrame) {
    updateBrakeGauge(game.driving.gauge, game.driving.train);
    ASSERT_EQ(game.driving.gauge.targetPressure, 150) << gaugeFrame;
  }
  updateBrakeGauge(game.driving.gauge, game.driving.train);
  EXPECT_EQ(game.driving.gauge.targetPressure, 80);
}

class LeverControls : public Controls {
 protected:
  void SetUp() override {
    Controls::SetUp();
    game.settings.saveData.controlType = ControlType::Lever;
    game.input.padPresent = true;
    kit.padCountValue = 1;
  }
};

TEST_F(LeverControls, EachExactPositionSetsBothNotches) {
  struct Case {
    int stickY;
    int32_t brake, power;
  };
  const Case cases[] = {
      {-1000, 9, 0}, {-961, 8, 0}, {-852, 7, 0}, {-750, 6, 0}, {-641, 5, 0},
      {-531, 4, 0},  {-430, 3, 0}, {-320, 2, 0}, {-211, 1, 0}, {239, 0, 1},
      {429, 0, 2},   {612, 0, 3},  {802, 0, 4},  {1000, 0, 5},
  };
  for (const Case& c : cases) {
    // B4 with P2 matches no row, so a position that went unrecognised would show up as a wrong
    // pair.
    setNotches(4, 2);
    kit.stickYValue = c.stickY;
    frame();
    EXPECT_EQ(notches(), std::tuple(c.brake, c.power)) << c.stickY;
    // frame() never calls updateCounters, so this value can only have come from the notch step
    // itself.
    EXPECT_EQ(game.input.stickY, c.stickY) << "the stick is read again at the lever step";
  }
}

// The value -500 lies between B4 at -531 and B3 at -430, so the brake stays where it was and only
// the power goes to 0. From -100 to 100, both ends included, is neutral and clears both handles.
// Keys are stepped before the lever is applied: at 999 the Down key takes P2 to P3, and the lever
// then only takes the brake off.
TEST_F(LeverControls, BetweenPositionsOnlyTheOtherHandleGoesOff) {
  struct Case {
    int stickY;
    std::initializer_list<int> keys;
    int32_t brake, power;
  };
  const Case cases[] = {
      {-500, {}, 4, 0},
      {-500, {KeyCode::Left}, 3, 0},  // the key's step stands; the lever only takes the power off
      {-101, {}, 4, 0},
      {-999, {}, 4, 0},
      {-100, {}, 0, 0},
      {0, {KeyCode::Right, KeyCode::Down}, 0, 0},  // neutral wins over the keys
      {100, {}, 0, 0},
      {101, {}, 0, 2},
      {999, {KeyCode::Down}, 0, 3},
  };
  for (const Case& c : cases) {
    setNotches(4, 2);
    kit.stickYValue = c.stickY;
    frame(c.keys);
    EXPECT_EQ(notches(), std::tuple(c.brake, c.power)) << c.stickY;
  }
}

TEST_F(LeverControls, ALeverChangeClicksOnTheNextFrameWithoutTheReleaseSound) {
  game.driving.train = trainStartState(1, NormalRunTutorialStep);
  game.driving.record = RunRecord{};
  kit.stickYValue = 239;
  // The check for changes runs before the lever is applied, so this frame still compares the
  // starting B9 and finds nothing. The next frame finds the sum at 1 and clicks. The brake went
  // from 9 to 0 without the release sound, which comes from a key or pad step only.
  frame();
  EXPECT_EQ(notches(), std::tuple(0, 1));
  EXPECT_EQ(playsThisTurn(TrainSound::Notch), 0);
  EXPECT_EQ(game.driving.record.notchChanges, 0);
  frame();
  EXPECT_EQ(playsThisTurn(TrainSound::Notch), 1);
  EXPECT_EQ(playsThisTurn(TrainSound::BrakeDecompress), 0);
  EXPECT_EQ(game.driving.record.notchChanges, 1);
  EXPECT_EQ(game.driving.record.lastNotchSum, 1);
}

// The kit reports the lever's deflection as the pad's directions as well. A lever resting a little
// off the centre, jittering onto the power side, or held in a notch until the direction's hold
// count wraps, gives fresh presses of them: they step nothing, so nothing is counted or clicked.
TEST_F(LeverControls, TheLeversOwnPadDirectionsStepNoNotch) {
  struct Case {
    int stickY, padBit;
    int32_t brake, power;
  };
  const Case cases[] = {
      {30, PadBit::Down, 0, 0},    {-30, PadBit::Up, 0, 0},    {429, PadBit::Down, 0, 2},
      {1000, PadBit::Down, 0, 5},  {-320, PadBit::Left, 2, 0}, {-320, PadBit::Right, 2, 0},
      {-500, PadBit::Right, 4, 0},
  };
  for (const Case& c : cases) {
    setNotches(c.brake, c.power);
    game.driving.record.notchChanges = 0;
    kit.stickYValue = c.stickY;
    int clicks = 0;
    // The direction is pressed on the first frame only; the two after it catch a late click. If
    // Left did step at -320, the lever would put B2 back at once and the notches would look right,
    // but the next check would still find the change.
    for (int f = 0; f < 3; ++f) {
      frame({}, {f == 0 ? c.padBit : 0});
      clicks += playsThisTurn(TrainSound::Notch) + playsThisTurn(TrainSound::BrakeDecompress);
    }
    EXPECT_EQ(notches(), std::tuple(c.brake, c.power)) << c.stickY;
    EXPECT_EQ(game.driving.record.notchChanges, 0) << c.stickY;
    EXPECT_EQ(clicks, 0) << c.stickY;
  }
}

TEST_F(Controls, APadPlayersDirectionsStepTheNotches) {
  game.settings.saveData.controlType = ControlType::Pad;
  setNotches(0, 0);
  // Each direction comes on a frame of its own, so the two steps count as two changes.
  frame({}, {PadBit::Down});
  EXPECT_EQ(notches(), std::tuple(0, 1));
  frame({}, {PadBit::Right});
  EXPECT_EQ(notches(), std::tuple(1, 1));
  EXPECT_EQ(game.driving.record.notchChanges, 2);
}

TEST_F(Controls, KeyboardAndPadPlayersIgnoreTheStick) {
  for (ControlType type : {ControlType::Keyboard, ControlType::Pad}) {
    game.settings.saveData.controlType = type;
    kit.padCountValue = 1;
    // A stick at 0 would clear both notches in lever mode, so B4 with P2 surviving shows that it
    // was not used.
    kit.stickYValue = 0;
    setNotches(4, 2);
    frame();
    EXPECT_EQ(notches(), std::tuple(4, 2));
  }
}

// The overrun begins at 11 m past the stop. The brake is forced after the input step, whose check
// has already seen the sum at 3, so that frame is silent. On the next frame Left steps B9 to B8,
// the check compares 8 with 3 and clicks, and the overrun brake then returns the handle to B9.
TEST_F(Controls, OverrunHoldsTheEmergencyBrakeAndClicksAFrameLater) {
  setNotches(0, 3);
  game.driving.train.distanceToStop = -10;
  applyOverrunBrake(game.driving.train);
  EXPECT_EQ(notches(), std::tuple(0, 3)) << "10 m past is not yet an overrun";

  game.driving.train.distanceToStop = -11;
  frame();
  applyOverrunBrake(game.driving.train);
  EXPECT_EQ(notches(), std::tuple(9, 0));
  EXPECT_EQ(playsThisTurn(TrainSound::Notch), 0);

  // The next frame's release press is undone again, and the change found then clicks.
  frame({KeyCode::Left});
  EXPECT_EQ(playsThisTurn(TrainSound::Notch), 1);
  applyOverrunBrake(game.driving.train);
  EXPECT_EQ(notches(), std::tuple(9, 0));
}

TEST_F(Controls, DeadZoneChangesOnlyInLeverMode) {
  const struct {
    ControlType type;
    double deadZone;
  } cases[] = {{ControlType::Keyboard, 0.35}, {ControlType::Pad, 0.35}, {ControlType::Lever, 0.0}};
  for (const auto& c : cases) {
    // The kit is shared by all the cases, so the value is put back each time; a control type that
    // leaves the dead zone alone must still show 0.35.
    kit.padDeadZone = 0.35;
    game.settings.saveData.controlType = c.type;
    setLeverDeadZone(game, kit, DrivingDeadZone);
    EXPECT_EQ(kit.padDeadZone, c.deadZone) << static_cast<int>(c.type);
  }
}

}  // namespace
