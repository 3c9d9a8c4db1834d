#pragma once

struct GameState;
class Kit;

// The driving scene by its phase: the load frame of a course, then its running frames.
void runDriving(GameState& game, Kit& kit);
