#pragma once

#include "app/game_state.h"
#include "platform/kit.h"

// The logo fading in and out on black, then the title; Decide jumps to the fade-out.
void runSplash(GameState& game, Kit& kit);
