#pragma once

#include "app/game_state.h"
#include "platform/kit.h"

// Edits screen mode, volume and control type in the live settings; Decide saves and returns to
// the menu.
void runSettings(GameState& game, Kit& kit);
