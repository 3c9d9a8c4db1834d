#pragma once

struct GameState;
class Kit;

// The driving scene by its phase: the load frame of a course, then its running (or paused) frames,
// then the result screen or the tutorial's closing messages.
void runDriving(GameState& game, Kit& kit);
