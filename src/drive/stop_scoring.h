#pragma once

#include <cstdint>
#include <string>

#include "drive/game_clock.h"
#include "drive/train.h"
#include "state/game_state.h"

// A train at rest no more than 5 m short of the marker, any distance past it, with a brake in.
bool stopAccepted(const TrainState& train);

// Seconds the train is early for its arrival station (negative when late), by the stopped clock.
int32_t arrivalOffset(const TrainState& train);

// The four parts of the stop's score, each clamped to 0..25, and the arrival offset they were
// scored by. credit holds the handling and rule points the course started with.
RunScore scoreStop(const TrainState& train, const RunRecord& record, const RunScore& credit);

// What this frame's train means for the run: only a scored run, or a tutorial run at its stop
// lesson, ends at an accepted stop.
enum class StopOutcome { None, TutorialEnd, Scored };
StopOutcome stopOutcome(const TrainState& train, int32_t tutorialStep);

// After the overrun brake, each running frame: an accepted stop of a scored run is scored and the
// result screen takes over from the next turn; at the tutorial's stop lesson its closing messages
// do. Either way the run ends on this frame's picture.
void judgeStop(GameState& game, Kit& kit);

// A turn whose drive phase went from before to after scored a stop: the programs that run the
// loop report each one.
bool stopScored(DrivePhase before, DrivePhase after);

// A scored stop as the game and the sim print it, one line each:
// "course 1: position 25, time 25, handling 24, rules 25, total 99".
std::string scoreLine(int32_t course, const RunScore& score);
