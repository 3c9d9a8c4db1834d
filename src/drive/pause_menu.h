#pragma once

struct GameState;
class Kit;

// The pause menu of a course being driven: Cancel stops the run over a frozen picture of the cab,
// the upper entry resumes it, the lower one abandons it for the splash screen. While the menu is
// open nothing of the run moves on.

// The last step of every frame of a course being driven, running or paused: Cancel opens the menu
// over this frame's finished picture, or closes it again.
void togglePause(GameState& game, Kit& kit);

// Runs instead of the running frame while the menu is open: the frozen picture, the desk with the
// menu over it, then the cursor and the choice.
void runPausedFrame(GameState& game, Kit& kit);
