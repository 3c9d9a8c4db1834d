#pragma once

#include <string>

#include "platform/kit.h"
#include "replay/input_script.h"
#include "state/game_state.h"

// The real program's sessions: the game's loop with one line on standard output for each scored
// stop, played either by the player, with the session journalled, or from a journal.

// A session's status when its window was destroyed or its display cut off from outside.
constexpr int WindowLostStatus = 1;

// Plays the game on the kit and journals the session into replaysFolder (made if missing, never
// through a link; empty for no journal); a folder or file that cannot be made or written costs the
// journal, not the game. Returns runGame's status, or WindowLostStatus after one line on standard
// error.
int playJournalledSession(Kit& kit, GameState& game, const std::string& replaysFolder);

// Plays a journal read by readScriptFile, header and all, from the journal's settings: the
// player's settings file is neither read nor written and no journal is made. Live input takes
// over where the journal stops short. Returns runGame's status, or WindowLostStatus.
int replaySession(Kit& kit, GameState& game, const ParsedScript& journal);
