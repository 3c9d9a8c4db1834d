#pragma once

#include "platform/kit.h"
#include "state/game_state.h"

// Edits screen mode, volume and control type in the live settings; Decide saves and returns to
// the menu.
void runSettings(GameState& game, Kit& kit);
void unloadSettings(SettingsResources& settings, Kit& kit);
