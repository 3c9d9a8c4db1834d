#pragma once

// A piece of a sprite sheet and the top-left corner it is drawn at in the composed picture.
// A plain record, so that the asset tool can draw the sheets from the same tables as the game.
struct Sprite {
  int x, y;
  int sourceX, sourceY;
  int width, height;
};
