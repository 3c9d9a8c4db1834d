#pragma once

#include "app/game_state.h"
#include "platform/kit.h"

// Frees every scene picture and sound slot and blackens the veil. Empty slots are skipped and
// freed ones emptied, so it may run any number of times.
void releaseSceneResources(GameState& game, Kit& kit);

// Runs the current scene's code for one turn.
void runScene(GameState& game, Kit& kit);

// The loop end: frame counters move on after the scene's code.
void advanceFrameCounters(GameState& game);
