#pragma once

#include "platform/kit.h"
#include "state/game_state.h"

// Fades move the opacity by this much per frame over FadeFrames frames.
constexpr int FadeStep = 17;
constexpr int FadeFrames = 15;

// Shows the composed 1920 × 1080 picture over the whole window, opaque.
void presentComposition(const GameState& game, Kit& kit);

// Puts a fresh, clear screen in place of the old one. When the kit has no room for another, the
// old one is cleared and kept instead, so that every later scene still composes into a screen.
void renewScreen(Kit& kit, ImageHandle& screen, int width, int height, bool withAlpha);
