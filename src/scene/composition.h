#pragma once

#include "app/game_state.h"
#include "platform/kit.h"

// Fades move the opacity by this much per frame over FadeFrames frames.
constexpr int FadeStep = 17;
constexpr int FadeFrames = 15;

// Shows the composed 1920 × 1080 picture over the whole window, opaque.
void presentComposition(const GameState& game, Kit& kit);
