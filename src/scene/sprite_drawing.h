#pragma once

#include "layouts/sprite.h"
#include "platform/kit.h"

// Draws a sheet piece honouring its transparency.
void drawSprite(Kit& kit, ImageHandle sheet, const Sprite& sprite);
