#pragma once

#include "platform/kit.h"
#include "state/game_state.h"

// Runs the whole game on the given kit and returns the process's exit status.
int runGame(Kit& kit);
// The same on a record the caller owns, for tools that set it up before start-up and read it
// between turns.
int runGame(Kit& kit, GameState& game);

// The pieces of runGame, for tools and tests that drive the loop themselves.
// startUp reads the settings, opens the window and makes what every scene shares; false when
// the kit cannot start.
bool startUp(GameState& game, Kit& kit);
// The test before every turn: the frame presented, the window open, the scene not Quit.
bool continueLoop(const GameState& game, Kit& kit);
void runTurn(GameState& game, Kit& kit);
