#pragma once

#include "platform/kit.h"
#include "state/game_state.h"

// Runs the current scene's code for one turn.
void runScene(GameState& game, Kit& kit);
