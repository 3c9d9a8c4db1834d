#pragma once

#include <cstdint>

#include "drive/train_sounds.h"

// The train model of the driving scene: two notch handles push a plain speed number up or down by
// fixed amounts per frame. There is no mass, gradient or adhesion.

struct TrainParameters {
  int32_t maxSpeed;                   // km/h; power acts only below it
  double powerAcceleration;           // km/h per second at the top power notch
  double serviceDeceleration;         // km/h per second at B8
  double emergencyDeceleration;       // km/h per second at B9
  int32_t serviceBrakeNotches;        // B1..B8; the emergency notch is one above
  int32_t powerNotches;               // P1..P5
  int32_t brakeCylinderPressure[10];  // kPa per brake notch; entry 9 is unused (B9 shows 380)
};

constexpr TrainParameters Train = {
    80, 2.5, 3.62, 4.6, 8, 5, {0, 20, 40, 80, 115, 150, 185, 260, 300, 0},
};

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
};

// The driving scene's records of the course being driven.
struct DrivingState {
  TrainState train;
  BrakeGauge gauge;
  RunRecord record;
  TrainSoundState sounds;
  RunScore score;
};

// Start values of a course: course 1 of a tutorial run, course 1 of a scored run, or course 2.
TrainState trainStartState(int32_t courseNumber, int32_t tutorialStep);

// Brake, then power, then running resistance, in doubles.
void updateSpeed(TrainState& train);
// After the speed update: the gauge's target and one step of the needle toward it.
void updateBrakeGauge(BrakeGauge& gauge, const TrainState& train);
// Metres travelled this frame at speed km/h.
double frameDistance(double speed);
// Over-speed and the three driving faults, once per frame after the world has moved.
void monitorRun(RunRecord& record, const TrainState& train);
