#pragma once

#include "app/game_state.h"
#include "platform/kit.h"

// Frees every scene picture and sound slot and every course model, then blackens the veil.
// Empty slots are skipped and freed ones emptied, so it may run any number of times.
void releaseSceneResources(GameState& game, Kit& kit);
