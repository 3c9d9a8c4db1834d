#pragma once

#include "platform/kit.h"
#include "state/game_state.h"

// Tells a lever player to bring the lever back to neutral before the screen reacts again.
void drawLeverNotice(const GameState& game, Kit& kit);
