#pragma once

struct GameState;
class Kit;

// One frame of the driving scene's result phase: over the frozen picture of the stop the veil
// darkens, the banner, the station boards and the score panel come in, the four scores and the
// total are counted in one by one, and from frame 180 Decide goes on to the second course or, after
// it, back to the splash screen.
void runResultScreen(GameState& game, Kit& kit);
