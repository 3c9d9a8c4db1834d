#pragma once

#include "platform/kit.h"
#include "state/game_state.h"

// Frees every scene picture and sound slot and every course model, then blackens the veil.
// Empty slots are skipped and freed ones emptied, so it may run any number of times.
void releaseSceneResources(GameState& game, Kit& kit);
