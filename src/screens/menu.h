#pragma once

#include "app/game_state.h"
#include "platform/kit.h"

// The main menu: tutorial run, normal run, settings and back to the splash, with the theme playing.
void runMenu(GameState& game, Kit& kit);
