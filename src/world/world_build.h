#pragma once

struct GameState;
class Kit;

// The load frame's world: the course's models, scenery, station pictures, the first 200 segments
// of track, a fresh composition screen and the sky. Reads the course from the train's state.
void buildWorld(GameState& game, Kit& kit);
