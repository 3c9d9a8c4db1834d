#pragma once

#include "platform/kit.h"
#include "state/game_state.h"

// The title picture with the start prompt; Decide goes on to the menu, Cancel quits.
void runTitle(GameState& game, Kit& kit);
void unloadTitle(TitleResources& title, Kit& kit);
