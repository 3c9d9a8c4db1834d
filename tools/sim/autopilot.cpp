#include "sim/autopilot.h"

#include <algorithm>
#include <cmath>

#include "drive/game_clock.h"
#include "drive/train.h"
#include "layouts/cab_sheet.h"

namespace {

constexpr int32_t NormalRunEntry = 1;  // the menu's second entry
constexpr int64_t PressTurns = 2;      // a key is held on its turn and the next
constexpr int64_t PressSpacing = 3;    // and is up for a turn before the next press
constexpr int64_t FramesPerSecond = 30;
constexpr int32_t PromptFrame = 160;  // the result screen shows the total and its prompt
constexpr int32_t DecideFrame = 180;  // and takes Decide from here on

// How this driver drives: full power away, power off at a speed that makes the timetable, coast,
// brake in B5 and step back to B1 for the last metres, which B1 takes at an even 0.54 km/h a
// second. Course 1 is tight: 455 m in a minute wants the power on nearly up to the limit.
constexpr int32_t TopPower = 5;
constexpr int32_t BrakingNotch = 5;
constexpr double PlannedEaseSpeed = 5.0;  // km/h at which the brake comes back to B1
constexpr double LowestEaseSpeed = 2.0;   // easing any later leaves B1 no metres: brake now
constexpr double SpeedCap = 48.0;         // power comes off here, clear of the 50 km/h limit
constexpr int64_t ReleaseLead = 3 * FramesPerSecond;  // the brake is let off before departure
constexpr int64_t LookAhead = 120 * FramesPerSecond;  // the longest a prediction runs
constexpr int EaseSpeedSteps = 20;  // halvings of the ease speed's range: to 0.0001 km/h
// The stop aims at the middle of the metre in which the desk reads 0 and of the arrival second.
constexpr double MarkerMiddle = 0.5;
constexpr int64_t SecondMiddle = FramesPerSecond / 2;

// The speed needle's angle is read back from its tip, somewhere in this range of degrees.
constexpr int LowestNeedleDegrees = 200;
constexpr int HighestNeedleDegrees = 500;

bool isPiece(const DrawRecord& draw, const Sprite& piece) {
  return draw.x1 == piece.x && draw.y1 == piece.y && draw.sourceX == piece.sourceX &&
         draw.sourceY == piece.sourceY;
}

int digitOf(const DrawRecord& draw, const DigitRow& row) {
  return (draw.sourceX - row.sourceX) / row.step;
}

// The kit keeps the needle's tip in whole pixels. Neighbouring degrees move the tip by 1.7
// pixels, so exactly one angle lands on the recorded pixel.
int needleDegreesAt(int tipX, int tipY) {
  const LineNeedle& n = SpeedNeedle;
  int nearest = LowestNeedleDegrees;
  double nearestGap = 1e9;
  for (int degrees = LowestNeedleDegrees; degrees <= HighestNeedleDegrees; ++degrees) {
    const double angle = degrees * RadiansPerDegree;
    const int x = static_cast<int>(static_cast<float>(n.centreX + n.length * std::sin(angle)));
    const int y = static_cast<int>(static_cast<float>(n.centreY - n.length * std::cos(angle)));
    if (x == tipX && y == tipY) return degrees;
    const double gap = std::hypot(x - tipX, y - tipY);
    if (gap < nearestGap) {
      nearestGap = gap;
      nearest = degrees;
    }
  }
  return nearest;
}

int32_t secondOfDay(int32_t hour, int32_t minute, int32_t second) {
  return (hour * 60 + minute) * 60 + second;
}

int scanCode(DriveKey key) {
  switch (key) {
    case DriveKey::ReleaseBrake:
      return KeyCode::Left;
    case DriveKey::ApplyBrake:
      return KeyCode::Right;
    case DriveKey::PowerOff:
      return KeyCode::Up;
    case DriveKey::PowerOn:
      return KeyCode::Down;
    case DriveKey::None:
      break;
  }
  return -1;
}

Handles afterKey(Handles handles, DriveKey key) {
  switch (key) {
    case DriveKey::ReleaseBrake:
      handles.brake = std::max(handles.brake - 1, 0);
      break;
    case DriveKey::ApplyBrake:
      handles.brake = std::min(handles.brake + 1, EmergencyNotch);
      break;
    case DriveKey::PowerOff:
      handles.power = std::max(handles.power - 1, 0);
      break;
    case DriveKey::PowerOn:
      handles.power = std::min(handles.power + 1, Train.powerNotches);
      break;
    case DriveKey::None:
      break;
  }
  return handles;
}

// The notch rates a driver learns are the train's own law, so one frame is worked out by it.
double nextSpeed(double speed, Handles handles) {
  TrainState train;
  train.speed = speed;
  train.brakeNotch = handles.brake;
  train.powerNotch = handles.power;
  updateSpeed(train);
  return train.speed;
}

// The press the plan wants on a frame, seeing the speed the frame starts from.
DriveKey planKey(DrivePlan& plan, int64_t frame, double speed, Handles handles) {
  if (frame < plan.cutFrame) return handles.power < TopPower ? DriveKey::PowerOn : DriveKey::None;
  if (handles.power > 0) return DriveKey::PowerOff;
  if (frame < plan.brakeFrame) return DriveKey::None;
  if (handles.brake == 0) return DriveKey::ApplyBrake;
  if (!plan.easing && speed > plan.easeSpeed)
    return handles.brake < BrakingNotch ? DriveKey::ApplyBrake : DriveKey::None;
  plan.easing = true;
  return handles.brake > 1 ? DriveKey::ReleaseBrake : DriveKey::None;
}

// Where the driver stands: the estimate after the latest frame, the handles for the next one and
// the first frame a new press may begin.
struct Situation {
  TrainEstimate estimate;
  Handles handles;
  int64_t nextPressFrame = 0;
};

struct Outcome {
  int64_t stopFrame = INT64_MAX;
  double stopAt = 1e9;  // metres travelled
};

Outcome predict(const Situation& now, DrivePlan plan) {
  double speed = now.estimate.speed;
  double travelled = now.estimate.travelled;
  Handles handles = now.handles;
  int64_t nextPress = now.nextPressFrame;
  const int64_t first = now.estimate.frame + 1;
  for (int64_t frame = first; frame < first + LookAhead; ++frame) {
    DriveKey key = DriveKey::None;
    if (frame >= nextPress) {
      key = planKey(plan, frame, speed, handles);
      if (key != DriveKey::None) nextPress = frame + PressSpacing;
    }
    speed = nextSpeed(speed, handles);
    travelled += frameDistance(speed);
    handles = afterKey(handles, key);
    if (handles.brake >= 1 && speed <= 0.0) return {frame, travelled};
  }
  return {};
}

// The latest frame to start braking for the plan to stop short of the target point; the stop
// moves on with every frame the braking waits.
int64_t brakeFrameFor(const Situation& now, DrivePlan plan, double targetAt) {
  int64_t low = now.estimate.frame + 1;
  int64_t high = low + LookAhead;
  while (low < high) {
    const int64_t middle = (low + high + 1) / 2;
    plan.brakeFrame = middle;
    if (predict(now, plan).stopAt <= targetAt)
      low = middle;
    else
      high = middle - 1;
  }
  return low;
}

// The speed to step back to B1 at for the plan to stop on the target point: the sooner the brake
// eases, the further the train runs.
double easeSpeedFor(const Situation& now, DrivePlan plan, double targetAt) {
  double low = 0.0;
  double high = now.estimate.speed + 1.0;
  for (int step = 0; step < EaseSpeedSteps; ++step) {
    plan.easeSpeed = (low + high) / 2;
    if (predict(now, plan).stopAt <= targetAt)
      low = plan.easeSpeed;
    else
      high = plan.easeSpeed;
  }
  return low;
}

// Folds one turn's desk into the estimate: the clock gives the frame, the needle bounds the speed
// that the notches predict, and the distance digits bound the metres travelled.
void observe(TrainEstimate& estimate, const CabReading& cab, Handles handles) {
  const int32_t second = secondOfDay(cab.hour, cab.minute, cab.second);
  if (second != estimate.lastSecondOfDay)
    estimate.frame = second * FramesPerSecond;
  else
    estimate.frame += 1;
  estimate.lastSecondOfDay = second;

  const double slowest = lowestSpeedAt(cab.needleDegrees);
  const double fastest = std::nextafter(lowestSpeedAt(cab.needleDegrees + 1), slowest);
  const double speed = std::clamp(nextSpeed(estimate.speed, handles), slowest, fastest);

  // The digits were drawn before this frame's move, so they bound the travel before it.
  const double passed = estimate.startDistance - cab.distanceToStop;
  const double before = std::clamp(estimate.travelled, passed, std::nextafter(passed + 1, passed));
  estimate.speed = speed;
  estimate.travelled = before + frameDistance(speed);
}

void press(Autopilot& pilot, HeadlessKit& kit, int64_t turn, int code, DriveKey key) {
  if (turn < pilot.lastPressTurn + PressSpacing) return;
  kit.keys[code] = true;
  pilot.heldKey = code;
  pilot.lastPressTurn = turn;
  pilot.lastKey = key;
}

void startCourse(Autopilot& pilot, int32_t course, const CabReading& cab) {
  pilot.course = course;
  pilot.estimate = TrainEstimate{};
  pilot.estimate.startDistance = cab.distanceToStop;
  pilot.plan = DrivePlan{};
  pilot.handles = Handles{cab.brakeNotch, 0};
  pilot.scoreRead = false;
}

void drive(Autopilot& pilot, const CabReading& cab, int32_t course, HeadlessKit& kit,
           int64_t turn) {
  if (course != pilot.course) startCourse(pilot, course, cab);
  // The plate shows the brake while it is in and the power only when it is off; the driver
  // remembers the power handle meanwhile.
  Handles seen{cab.brakeNotch, cab.brakeNotch > 0 ? pilot.handles.power : cab.powerNotch};
  TrainEstimate& estimate = pilot.estimate;
  observe(estimate, cab, seen);
  // A press that began last turn moved its handle after the desk was drawn.
  pilot.handles = pilot.lastPressTurn == turn - 1 ? afterKey(seen, pilot.lastKey) : seen;

  const TimetableEntry& from = Timetable[course - 1];
  const TimetableEntry& to = Timetable[course];
  const int64_t departure =
      secondOfDay(from.departureHour, from.departureMinute, from.departureSecond) * FramesPerSecond;
  const int64_t targetFrame =
      secondOfDay(to.arrivalHour, to.arrivalMinute, to.arrivalSecond) * FramesPerSecond +
      SecondMiddle;
  const double targetAt = estimate.startDistance + MarkerMiddle;

  // Before departure only the brake is let off, and only in the last seconds: no power goes in
  // until the clock shows the departure time.
  if (estimate.frame < departure) {
    if (estimate.frame >= departure - ReleaseLead && pilot.handles.brake > 0)
      press(pilot, kit, turn, scanCode(DriveKey::ReleaseBrake), DriveKey::ReleaseBrake);
    return;
  }

  const Situation now{estimate, pilot.handles,
                      estimate.frame + 1 + pilot.lastPressTurn + PressSpacing - turn};
  DrivePlan& plan = pilot.plan;
  const int64_t nextFrame = estimate.frame + 1;
  if (plan.cutFrame == INT64_MAX) {
    // Power stays on until, taken off now, coasting and braking as planned arrives in time.
    DrivePlan trial = plan;
    trial.cutFrame = nextFrame;
    trial.easeSpeed = PlannedEaseSpeed;
    trial.brakeFrame = brakeFrameFor(now, trial, targetAt);
    if (predict(now, trial).stopFrame <= targetFrame || estimate.speed >= SpeedCap)
      plan.cutFrame = nextFrame;
  } else if (plan.brakeFrame == INT64_MAX) {
    // Coasting on brings the arrival forward: brake on the turn whose arrival comes nearest the
    // target, or once the brake would have to be held nearly to the stop.
    DrivePlan trial = plan;
    trial.brakeFrame = nextFrame;
    trial.easeSpeed = easeSpeedFor(now, trial, targetAt);
    const int64_t arrival = predict(now, trial).stopFrame;
    DrivePlan later = plan;
    later.brakeFrame = nextFrame + 1;
    later.easeSpeed = easeSpeedFor(now, later, targetAt);
    const int64_t laterArrival = predict(now, later).stopFrame;
    if (arrival - targetFrame <= targetFrame - laterArrival || trial.easeSpeed <= LowestEaseSpeed)
      plan = trial;
  } else if (!plan.easing) {
    plan.easeSpeed = easeSpeedFor(now, plan, targetAt);
  }
  if (turn < pilot.lastPressTurn + PressSpacing) return;
  const DriveKey key = planKey(plan, nextFrame, estimate.speed, pilot.handles);
  if (key != DriveKey::None) press(pilot, kit, turn, scanCode(key), key);
}

// The four rows and the total are all on the screen once its prompt shows.
void readResult(Autopilot& pilot, const GameState& game) {
  if (pilot.scoreRead || game.scene.frameInScene < PromptFrame) return;
  const RunScore& shown = game.driving.score;
  pilot.scores.push_back({game.run.courseNumber, shown.positionScore, shown.timeScore,
                          shown.handlingScore, shown.ruleScore});
  pilot.scoreRead = true;
}

}  // namespace

CabReading readCab(const TurnRecord& turn, ImageHandle compositionScreen) {
  CabReading cab;
  int clockDigits[6] = {};
  bool belowZero = false;
  for (const DrawRecord& draw : turn.draws) {
    if (draw.target != compositionScreen) continue;
    if (draw.op == DrawOp::LineAA && draw.x1 == static_cast<int>(SpeedNeedle.centreX) &&
        draw.y1 == static_cast<int>(SpeedNeedle.centreY)) {
      cab.shown = true;
      cab.needleDegrees = needleDegreesAt(draw.x2, draw.y2);
      continue;
    }
    if (draw.op != DrawOp::RectImage) continue;
    if (draw.y1 == ClockDigitY && draw.sourceY == ClockDigits.sourceY) {
      for (int place = 0; place < 6; ++place)
        if (draw.x1 == ClockDigitX[place]) clockDigits[place] = digitOf(draw, ClockDigits);
    } else if (isPiece(draw, DistanceMinus)) {
      belowZero = true;
    } else if (draw.y1 == DistanceDigitY && draw.sourceY == DistanceDigits.sourceY) {
      const int place = (DistanceUnitsX - draw.x1) / DistanceDigits.step;
      cab.distanceToStop +=
          digitOf(draw, DistanceDigits) * static_cast<int32_t>(std::lround(std::pow(10, place)));
    } else {
      for (int32_t notch = 1; notch <= EmergencyNotch; ++notch)
        if (isPiece(draw, BrakeNotchPlates[notch - 1])) cab.brakeNotch = notch;
      for (int32_t notch = 0; notch <= Train.powerNotches; ++notch)
        if (isPiece(draw, PowerNotchPlates[notch])) cab.powerNotch = notch;
    }
  }
  if (belowZero) cab.distanceToStop = -cab.distanceToStop;
  cab.hour = clockDigits[0] * 10 + clockDigits[1];
  cab.minute = clockDigits[2] * 10 + clockDigits[3];
  cab.second = clockDigits[4] * 10 + clockDigits[5];
  return cab;
}

double lowestSpeedAt(int needleDegrees) {
  return (needleDegrees - SpeedScale.zeroDegrees) / SpeedScale.degreesPerUnit;
}

void steerAutopilot(Autopilot& pilot, const GameState& game, HeadlessKit& kit, int64_t turn) {
  if (pilot.heldKey >= 0 && turn >= pilot.lastPressTurn + PressTurns) {
    kit.keys[pilot.heldKey] = false;
    pilot.heldKey = -1;
  }
  const SceneControl& scene = game.scene;
  switch (scene.id) {
    case SceneId::Splash:
      // Back on the splash after both courses, and shown: the run is over.
      if (pilot.scores.size() == 2 && scene.frameInScene >= 1) {
        kit.windowClosed = true;
      }
      break;
    case SceneId::Title:
      if (scene.frameInScene >= 1) press(pilot, kit, turn, KeyCode::Space, DriveKey::None);
      break;
    case SceneId::Menu:
      if (scene.frameInScene < 1) break;
      if (game.cursors.menuCursor < NormalRunEntry)
        press(pilot, kit, turn, KeyCode::Down, DriveKey::None);
      else
        press(pilot, kit, turn, KeyCode::Space, DriveKey::None);
      break;
    case SceneId::Driving:
      if (game.run.drivePhase == DrivePhase::Running) {
        const CabReading cab = readCab(kit.currentTurn(), game.screens.compositionScreen);
        if (cab.shown) drive(pilot, cab, game.run.courseNumber, kit, turn);
      } else if (game.run.drivePhase == DrivePhase::Results) {
        readResult(pilot, game);
        if (scene.frameInScene >= DecideFrame)
          press(pilot, kit, turn, KeyCode::Space, DriveKey::None);
      }
      break;
    default:
      break;
  }
}
