#pragma once

#include <cstdint>

#include "state/driving_records.h"
#include "world/timetable.h"

// The time of day of a run lives in TrainState (hour, minute, second); it advances once per
// second of running play.

// The timetable time minus the clock time, in seconds: positive while it is still ahead.
int32_t timetableDifference(const TrainState& clock, int32_t hour, int32_t minute, int32_t second);

// One second on: rolls over past 23:59:59 to 00:00:00.
void advanceClock(TrainState& clock);

struct CourseResources;
class Kit;

// First in each running frame: on frames whose frameCycle is 0, one second on and the events of
// the new second (tutorial steps, announcements, doors and buzzer).
void tickClock(Kit& kit, const CourseResources& course, int32_t frameCycle, TrainState& clock,
               int32_t& tutorialStep);
