/*
 * Passes a sprite's position and sheet rectangle to the kit's drawing call.
 */
#include "scene/sprite_drawing.h"

void drawSprite(Kit& kit, ImageHandle sheet, const Sprite& sprite) {
  kit.drawRectImage(sprite.x, sprite.y, sprite.sourceX, sprite.sourceY, sprite.width, sprite.height,
                    sheet, true);
}
