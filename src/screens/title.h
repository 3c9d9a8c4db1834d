#pragma once

#include "app/game_state.h"
#include "platform/kit.h"

// The title picture with the start prompt; Decide goes on to the menu, Cancel quits.
void runTitle(GameState& game, Kit& kit);
