#pragma once

#include <cstdint>

#include "drive/game_clock.h"
#include "drive/train.h"

struct GameState;
class Kit;

// A train at rest no more than 5 m short of the marker, any distance past it, with a brake in.
bool stopAccepted(const TrainState& train);

// Seconds the train is early for its arrival station (negative when late), by the stopped clock.
int32_t arrivalOffset(const TrainState& train);

// The four parts of the stop's score, each clamped to 0..25. credit holds the handling and rule
// points the course started with.
RunScore scoreStop(const TrainState& train, const RunRecord& record, const RunScore& credit);

// Step 8 of a running frame. An accepted stop of a scored run is scored, the finished picture of
// this frame is kept in the snapshot screen, the running loops fall silent and the result screen
// takes over from the next turn.
void judgeStop(GameState& game, Kit& kit);
