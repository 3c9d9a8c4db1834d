#pragma once

#include "platform/kit.h"
#include "state/game_state.h"

// Plays a scene sound at the volume the player has chosen this very moment; the loop sets it only
// at the start of a turn, which is too late for a sound that follows a volume change or a load.
void playSceneSound(const GameState& game, Kit& kit, SoundHandle sound, PlayMode mode);
