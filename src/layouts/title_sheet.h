#pragma once

#include "layouts/sprite.h"

// TitleMap.png: the title's start prompt, which names the keys or the pad buttons.
constexpr Sprite TitlePromptStrips[] = {
    {360, 600, 0, 0, 1200, 100},    // keyboard
    {360, 600, 0, 100, 1200, 100},  // pad and lever
};
