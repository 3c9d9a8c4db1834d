#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/headless/headless_kit.h"
#include "state/game_state.h"

// The trace of a run: one JSON object a line, written after each turn as the run goes, so that
// nothing is kept per turn; then one closing line with the exit status, the number of turns and
// how many images, models and sounds are still loaded, so that a run can be checked for leaks.

// The scene's sounds by handle as a turn began: a confirm sound is played and released in the
// same turn, so the kit no longer knows its name when the turn's line is written.
struct SceneSoundNames {
  SoundHandle handles[SceneSoundCount];
  std::string names[SceneSoundCount];
};

struct Trace {
  std::FILE* file = nullptr;  // nothing is written without one
  SceneSoundNames sceneSounds;
};

const char* sceneName(SceneId scene);

// Before a turn runs: remembers the names of the scene's sounds.
void noteTurnStart(Trace& trace, const GameState& game, const HeadlessKit& kit);
// After a turn has run, before the next one changes anything.
void writeTurnLine(Trace& trace, int turn, const GameState& game, HeadlessKit& kit);
void writeExitLine(Trace& trace, int status, int turns, const HeadlessKit& kit);
