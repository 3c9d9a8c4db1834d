#pragma once

#include <cstdint>

#include "state/driving_records.h"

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
