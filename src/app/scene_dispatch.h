#pragma once

#include "app/game_state.h"
#include "platform/kit.h"

// Runs the current scene's code for one turn.
void runScene(GameState& game, Kit& kit);
