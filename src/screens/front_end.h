#pragma once

#include "app/game_state.h"
#include "platform/kit.h"

// Tells a lever player to bring the lever back to neutral before the screen reacts again.
void drawLeverNotice(const GameState& game, Kit& kit);
