#pragma once

#include "platform/kit.h"
#include "state/game_state.h"

// Prepares a run in one black turn: course 1, the driving scene loading, and the inspection first
// when the player drives with the lever.
void runRunSetup(GameState& game, Kit& kit);

// Waits until the lever is pulled to its emergency-brake end, where every run starts.
void runInspection(GameState& game, Kit& kit);
void unloadInspection(InspectionResources& inspection, Kit& kit);
