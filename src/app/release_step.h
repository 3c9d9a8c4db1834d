#pragma once

#include "platform/kit.h"
#include "state/game_state.h"

// Unloads the record of the scene being left, then blackens the veil. Empty handles are passed
// over and freed ones emptied, so it may run any number of times.
void releaseSceneResources(GameState& game, Kit& kit);
