#include "drive/controls.h"

#include "drive/train.h"
#include "drive/train_sounds.h"
#include "state/game_state.h"

namespace {

constexpr int32_t LeverNeutralEnd = 100;  // stickY within ±100 is the lever's neutral
constexpr int32_t LongApplicationFrames = 45;

// The lever's notch positions, by the exact stickY the lever reports there.
struct LeverPosition {
  int32_t stickY;
  int32_t brakeNotch;
  int32_t powerNotch;
};

constexpr LeverPosition LeverPositions[] = {
    {-1000, 9, 0},  // emergency
    {-961, 8, 0},   // B8
    {-852, 7, 0},   // B7
    {-750, 6, 0},   // B6
    {-641, 5, 0},   // B5
    {-531, 4, 0},   // B4
    {-430, 3, 0},   // B3
    {-320, 2, 0},   // B2
    {-211, 1, 0},   // B1
    {239, 0, 1},    // P1
    {429, 0, 2},    // P2
    {612, 0, 3},    // P3
    {802, 0, 4},    // P4
    {1000, 0, 5},   // P5
};

// Between two positions the lever takes off the other handle but keeps its own notch.
void setNotchesFromLever(TrainState& train, int32_t stickY) {
  for (const LeverPosition& position : LeverPositions) {
    if (position.stickY == stickY) {
      train.brakeNotch = position.brakeNotch;
      train.powerNotch = position.powerNotch;
      return;
    }
  }
  if (stickY < -LeverNeutralEnd) {
    train.powerNotch = 0;
  } else if (stickY > LeverNeutralEnd) {
    train.brakeNotch = 0;
  } else {
    train.brakeNotch = 0;
    train.powerNotch = 0;
  }
}

// In lever mode the kit reports the lever's deflection as the pad's directions too: a lever
// resting a little off the centre, or held in a notch until a direction's hold count wraps, would
// step a notch the lever then sets back, and the player would pay for two changes they never made.
// There the lever's position alone moves the notches, with the keyboard's arrows beside it.
bool notchPressed(const InputState& input, Action action, ControlType controlType) {
  return controlType == ControlType::Lever ? keyPressed(input, action) : pressed(input, action);
}

}  // namespace

void readNotchInput(Kit& kit, const CourseResources& course, ControlType controlType,
                    InputState& input, DrivingState& driving) {
  TrainState& train = driving.train;

  if (notchPressed(input, Action::Left, controlType) && train.brakeNotch > 0) {
    train.brakeNotch--;
    if (train.brakeNotch == 0) playTrainSound(kit, course, TrainSound::BrakeDecompress);
  }
  if (notchPressed(input, Action::Right, controlType) &&
      train.brakeNotch < Train.serviceBrakeNotches + 1)
    train.brakeNotch++;
  if (notchPressed(input, Action::Up, controlType) && train.powerNotch > 0) train.powerNotch--;
  if (notchPressed(input, Action::Down, controlType) && train.powerNotch < Train.powerNotches)
    train.powerNotch++;

  // Only the sum is compared: trading one notch for the other counts no change.
  RunRecord& record = driving.record;
  const int32_t notchSum = train.brakeNotch + train.powerNotch;
  if (notchSum != record.lastNotchSum) {
    record.notchChanges++;
    playTrainSound(kit, course, TrainSound::Notch);
    BrakeGauge& gauge = driving.gauge;
    // Stepping the brake up after a long application shows the table pressure a while again.
    if (train.brakeNotch > 0 && notchSum > record.lastNotchSum &&
        gauge.brakingFrames > LongApplicationFrames) {
      gauge.brakingFrames = LongApplicationFrames;
    } else if (notchSum == 0) {
      gauge.brakingFrames = 0;
    }
    record.lastNotchSum = notchSum;
  }

  if (controlType == ControlType::Lever) {
    readStick(input, kit, controlType);
    setNotchesFromLever(train, input.stickY);
  }
}

void applyOverrunBrake(TrainState& train) {
  if (overrunBrakeHolds(train)) {
    train.powerNotch = 0;
    train.brakeNotch = Train.serviceBrakeNotches + 1;
  }
}

void setLeverDeadZone(const GameState& game, Kit& kit, double fraction) {
  if (game.settings.saveData.controlType == ControlType::Lever) kit.setPadDeadZone(fraction);
}
