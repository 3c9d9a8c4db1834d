#pragma once

#include "state/game_state.h"

class Kit;

// Keeps this frame's finished picture (the world, the desk and, in a tutorial run, the guide's
// panel) in the snapshot screen, where it stands for the run while the run is paused or over.
void freezeRun(GameState& game, Kit& kit);

// The run's train has stopped for good: its picture is frozen, its loops fall silent and the
// phase that follows (the result screen or the tutorial's closing messages) begins next turn.
void endRun(GameState& game, Kit& kit, DrivePhase next);
