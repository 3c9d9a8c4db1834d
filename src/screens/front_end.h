#pragma once

#include "app/game_state.h"
#include "platform/kit.h"

// Fades move the opacity by this much per frame over FadeFrames frames.
constexpr int FadeStep = 17;
constexpr int FadeFrames = 15;

// A piece of a sprite sheet and the top-left corner it is drawn at in the composed picture.
struct Sprite {
  int x, y;
  int sourceX, sourceY;
  int width, height;
};

// Draws a sheet piece honouring its transparency.
void drawSprite(Kit& kit, ImageHandle sheet, const Sprite& sprite);

// Shows the composed 1920 × 1080 picture over the whole window, opaque.
void presentComposition(const GameState& game, Kit& kit);

// Plays a scene sound at the volume the player has chosen this very moment; the loop sets it only
// at the start of a turn, which is too late for a sound that follows a volume change or a load.
void playSceneSound(const GameState& game, Kit& kit, SoundHandle sound, PlayMode mode);

// Tells a lever player to bring the lever back to neutral before the screen reacts again.
void drawLeverNotice(const GameState& game, Kit& kit);
