#pragma once

#include <cstdint>
#include <vector>

#include "drive/train.h"
#include "platform/headless/headless_kit.h"
#include "state/game_state.h"

// A careful driver for velmarod-sim: it plays a normal run from the title to the splash, both
// courses, by pressing keys turn by turn as a script would. It sees only what a player sees: which
// screen is up, the menu's highlight, the cab's instruments and the result screen's scores.

// The instruments of the desk as one turn drew them. They are read back from the kit's record of
// the drawing, so they show what the picture showed: the clock after the frame's tick, the speed
// after its update, the distance before its move and the notches before its input.
struct CabReading {
  bool shown = false;  // the desk was drawn this turn
  int32_t hour = 0, minute = 0, second = 0;
  int32_t distanceToStop = 0;
  int32_t brakeNotch = 0, powerNotch = 0;
  int needleDegrees = 0;  // the speed needle's angle, in the whole degrees it moves in
};

CabReading readCab(const TurnRecord& turn, ImageHandle compositionScreen);

// The speed range a needle angle stands for: from this speed up to the next degree's.
double lowestSpeedAt(int needleDegrees);

struct CourseScore {
  int32_t course = 0;
  int32_t position = 0, time = 0, handling = 0, rules = 0;
  int32_t total() const { return position + time + handling + rules; }
};

// The estimate of the train that the driver keeps from the instruments and the notch rates.
struct TrainEstimate {
  int64_t frame = 0;       // frames of the day of the latest reading: the clock second times 30
  double speed = 0.0;      // km/h after the latest reading's frame
  double travelled = 0.0;  // metres from the start, after the latest reading's move
  int32_t startDistance = 0;
  int32_t lastSecondOfDay = -1;
};

// How the rest of the course is to be driven, worked out again every turn: power notch by notch
// until cutFrame, then off, coast until brakeFrame, brake up to the braking notch, and step back
// to B1 once the speed is down to easeSpeed.
struct DrivePlan {
  int64_t cutFrame = INT64_MAX;
  int64_t brakeFrame = INT64_MAX;
  double easeSpeed = 0.0;
  bool easing = false;
};

// Where the driver believes the two handles stand.
struct Handles {
  int32_t brake = EmergencyNotch;
  int32_t power = 0;
};

// The four notch keys, by what they do.
enum class DriveKey { None, ReleaseBrake, ApplyBrake, PowerOff, PowerOn };

struct Autopilot {
  // Presses: one key at a time, down for two turns, then up for one.
  int heldKey = -1;
  DriveKey lastKey = DriveKey::None;
  int64_t lastPressTurn = -10;
  // The course being driven and its plan.
  int32_t course = 0;
  TrainEstimate estimate;
  Handles handles;  // for the turn about to run
  DrivePlan plan;
  bool scoreRead = false;
  std::vector<CourseScore> scores;
};

// Before each turn: reads what the previous turn showed and sets the keys for this one; closes
// the window once the run is back on the splash.
void steerAutopilot(Autopilot& pilot, const GameState& game, HeadlessKit& kit, int64_t turn);
