#pragma once

#include "platform/kit.h"

// A piece of a sprite sheet and the top-left corner it is drawn at in the composed picture.
struct Sprite {
  int x, y;
  int sourceX, sourceY;
  int width, height;
};

// Draws a sheet piece honouring its transparency.
void drawSprite(Kit& kit, ImageHandle sheet, const Sprite& sprite);
