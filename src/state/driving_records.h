#pragma once

#include <cstdint>

#include "platform/kit.h"

// The records of the train and the run on the course being driven. The driving scene owns them;
// the cab display and the result screen read them.

constexpr int32_t EmergencyNotch = 9;
constexpr double SpeedLimit = 50.0;  // km/h, the one limit of the whole line
constexpr int32_t NotPaused = -1;

// The running record of the train. The field order is kept: the cab display takes it by value.
struct TrainState {
  int32_t brakeNotch = EmergencyNotch;  // 0 released, 1..8 service, 9 emergency
  int32_t powerNotch = 0;
  int32_t hour = 0;  // the game clock
  int32_t minute = 0;
  int32_t second = 0;
  double speed = 0.0;                  // km/h
  int32_t distanceToStop = 0;          // metres to the stop marker, negative once past it
  int32_t courseNumber = 1;            // a copy of the run's courseNumber, taken at course load
  int32_t pauseSelection = NotPaused;  // 0 or 1 is the pause menu's cursor
};

// More than 10 m past the stop marker the overrun brake holds the train in the emergency notch.
constexpr int32_t OverrunDistance = -10;  // metres past the stop marker
constexpr bool overrunBrakeHolds(const TrainState& train) {
  return train.distanceToStop < OverrunDistance;
}

struct BrakeGauge {
  int32_t brakingFrames = 0;   // 0..60 frames with a service notch in; 0 whenever released
  int32_t targetPressure = 0;  // kPa the needle moves toward
  int32_t shownPressure = 0;   // kPa the needle shows
};

// What the run has done so far, read by the scoring at the stop.
struct RunRecord {
  int32_t lastNotchSum = EmergencyNotch;
  int32_t notchChanges = 0;
  int32_t maxOverspeed = 0;  // km/h, rounded
  bool emergencyWhileMoving = false;
  bool powerNearStop = false;
  bool departedEarly = false;
};

// The stop's score in four parts of 0..25. Handling and rules start each course at full credit
// and lose their penalties at the stop; position and time are first written there.
constexpr int32_t PartCredit = 25;
struct RunScore {
  int32_t positionScore = 0;
  int32_t timeScore = 0;
  int32_t handlingScore = PartCredit;
  int32_t ruleScore = PartCredit;
  int32_t arrivalOffset = 0;  // seconds early for the arrival (negative when late), as scored
};

// What the train's sounds remember from frame to frame.
struct TrainSoundState {
  // The latest rail-joint click and its volume, kept until it has played out.
  SoundHandle click = NoHandle;
  int32_t clickVolume = 0;
};

// The driving scene's records of the course being driven.
struct DrivingState {
  TrainState train;
  BrakeGauge gauge;
  RunRecord record;
  TrainSoundState sounds;
  RunScore score;
};
