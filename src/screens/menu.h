#pragma once

#include "platform/kit.h"
#include "state/game_state.h"

// The main menu: tutorial run, normal run, settings and back to the splash, with the theme playing.
void runMenu(GameState& game, Kit& kit);
void unloadMenu(MenuResources& menu, Kit& kit);
