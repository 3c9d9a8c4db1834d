#pragma once

#include "platform/kit.h"
#include "state/game_state.h"

// The logo fading in and out on black, then the title; Decide jumps to the fade-out.
void runSplash(GameState& game, Kit& kit);
void unloadSplash(SplashResources& splash, Kit& kit);
