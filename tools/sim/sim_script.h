#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "platform/headless/headless_kit.h"

// A script of input by loop turn, one command a line, turn 1 being the loop's first turn:
//   TURN down KEY | TURN up KEY | TURN press KEY | TURN pad MASK | TURN stick X Y | TURN close
// KEY is Space, Escape, Up, Down, Left, Right or a scan code 0xNN; MASK is hexadecimal; X and Y
// are -1000..1000. Blank lines and everything after a # are ignored. Turns never go back.

enum class ScriptAction { KeyDown, KeyUp, PadMask, Stick, Close };

struct ScriptEvent {
  int64_t turn = 1;  // at most the largest int64_t less two, so that a press's release is a turn
  ScriptAction action = ScriptAction::KeyDown;
  int key = 0;  // scan code of KeyDown and KeyUp
  uint32_t padMask = 0;
  int stickX = 0;
  int stickY = 0;
  bool operator==(const ScriptEvent&) const = default;
};

struct ParsedScript {
  // In the order they apply: by turn, and within a turn by the line that wrote them, so a later
  // line wins. A press is its down on its turn and its up two turns later, as if written on the
  // press's line.
  std::vector<ScriptEvent> events;
  std::string error;  // "FILE:LINE: what is wrong", empty when the script is good
};

// fileName only names the script in the error.
ParsedScript parseScript(std::istream& text, const std::string& fileName);
ParsedScript readScriptFile(const std::string& path);

// Applies the events of one turn, from next on, to the kit's input; next moves past them. A
// Close closes the window, so the turn does not run.
void applyScriptTurn(const std::vector<ScriptEvent>& events, size_t& next, int64_t turn,
                     HeadlessKit& kit);
