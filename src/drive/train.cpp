#include "drive/train.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "drive/game_clock.h"
#include "state/game_state.h"
#include "world/course.h"

namespace {

constexpr double FrameRate = 30.0;
constexpr double StopThreshold = 0.1;       // km/h; a brake notch clamps anything below it to 0
constexpr double RunningResistance = 0.01;  // km/h per frame, whatever the speed
constexpr double PowerScale = 1.0;
constexpr double PressureHoldSpeed = 6.0;      // km/h
constexpr int32_t PressureHoldValue = 80;      // kPa
constexpr int32_t PressureHoldDelay = 60;      // frames
constexpr int32_t EmergencyPressure = 380;     // kPa
constexpr int32_t PowerNearStopDistance = 45;  // metres

struct StartTime {
  int32_t hour, minute, second;
};

// When each course starts, by course; a tutorial run starts course 1 earlier to leave time for
// its first lessons.
constexpr StartTime TutorialStart = {10, 59, 20};
constexpr StartTime CourseStarts[] = {
    {10, 59, 35},
    {11, 1, 10},
};

}  // namespace

TrainState trainStartState(int32_t courseNumber, int32_t tutorialStep) {
  const bool tutorialRun = courseNumber == 1 && tutorialStep != NormalRunTutorialStep;
  const StartTime& time = tutorialRun ? TutorialStart : CourseStarts[courseNumber - 1];
  TrainState train;
  train.hour = time.hour;
  train.minute = time.minute;
  train.second = time.second;
  train.distanceToStop = stopDistance(courseNumber);
  train.courseNumber = courseNumber;
  return train;
}

void updateSpeed(TrainState& train) {
  double v = train.speed;
  const int32_t b = train.brakeNotch;
  const int32_t p = train.powerNotch;

  // Released brakes leave the speed alone, so a crawl below the threshold is not clamped.
  if (b >= 1) {
    if (v < StopThreshold) {
      v = 0.0;
    } else if (b >= Train.serviceBrakeNotches + 1) {
      v = v - Train.emergencyDeceleration / FrameRate;
    } else {
      const double share = static_cast<double>(Train.brakeCylinderPressure[b]) /
                           static_cast<double>(Train.brakeCylinderPressure[8]);
      v = v - share * Train.serviceDeceleration / FrameRate;
    }
  }
  if (v < Train.maxSpeed && p >= 1)
    v = v + PowerScale / Train.powerNotches * p * Train.powerAcceleration / FrameRate;
  if (v >= StopThreshold) v = v - RunningResistance;

  train.speed = v;
}

void updateBrakeGauge(BrakeGauge& gauge, const TrainState& train) {
  const int32_t b = train.brakeNotch;
  if (b == 0) {
    gauge.brakingFrames = 0;
    gauge.targetPressure = 0;
  } else if (b <= Train.serviceBrakeNotches) {
    // After two seconds of braking at speed the heavy notches show the held pressure.
    const bool hold = train.speed >= PressureHoldSpeed &&
                      Train.brakeCylinderPressure[b] > PressureHoldValue &&
                      gauge.brakingFrames >= PressureHoldDelay;
    gauge.targetPressure = hold ? PressureHoldValue : Train.brakeCylinderPressure[b];
    if (gauge.brakingFrames < PressureHoldDelay) gauge.brakingFrames++;
  } else {
    gauge.targetPressure = EmergencyPressure;
  }

  const int32_t gap = std::abs(gauge.targetPressure - gauge.shownPressure);
  // A fourteenth of the gap truncates to nothing from 13 kPa down; creeping by 1 there lets the
  // needle reach its target instead of stalling short of it (13 kPa shown with the brake off).
  const int32_t step = gap <= 5 ? 5 : std::max(gap / 14, 1);
  if (gauge.targetPressure > gauge.shownPressure) {
    gauge.shownPressure += step;
  } else if (gauge.targetPressure < gauge.shownPressure) {
    gauge.shownPressure -= step;
  }
}

double frameDistance(double speed) {
  return speed * 1000 / 60 / 60 / 30;
}

void monitorRun(RunRecord& record, const TrainState& train) {
  const double v = train.speed;
  if (v > SpeedLimit && v > record.maxOverspeed + SpeedLimit)
    record.maxOverspeed = static_cast<int32_t>(std::lround(v - SpeedLimit));

  if (train.brakeNotch == EmergencyNotch && v >= StopThreshold) record.emergencyWhileMoving = true;

  const TimetableEntry& start = Timetable[train.courseNumber - 1];
  if (v >= StopThreshold && timetableDifference(train, start.departureHour, start.departureMinute,
                                                start.departureSecond) >= 1)
    record.departedEarly = true;

  if (train.distanceToStop <= PowerNearStopDistance && train.powerNotch >= 1)
    record.powerNearStop = true;
}
