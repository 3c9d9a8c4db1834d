#pragma once

#include "layouts/sprite.h"

// MenuMap.png: the highlight drawn over the chosen entry, in menuCursor order. The captions are
// part of Menu.png, which lays its entries out under these same rectangles.
constexpr Sprite MenuHighlights[] = {
    {260, 335, 0, 0, 1400, 190},     // tutorial run
    {260, 535, 0, 200, 1400, 190},   // normal run
    {260, 740, 0, 400, 690, 100},    // settings
    {970, 740, 700, 400, 690, 100},  // back to the splash
};
