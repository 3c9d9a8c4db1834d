#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/save_data.h"

// The input script: what the game's logic read from the kit, by loop turn, one command a line,
// turn 1 being the loop's first turn. velmarod-sim plays scripts, and the game writes every
// session it plays as one (a journal), so the reader and the writer of the text live here alone.
//   TURN down KEY | TURN up KEY | TURN press KEY | TURN pad MASK | TURN stick X Y | TURN close
//   TURN playing ANSWERS
// KEY is Space, Escape, Up, Down, Left, Right or a scan code 0xNN; MASK is hexadecimal; X and Y
// are -1000..1000. ANSWERS are the kit's answers, 1 or 0, to the turn's questions whether a sound
// is playing, in the order they were asked, from that turn on. Blank lines and everything after
// a # are ignored, except a journal's header. Turns never go back. A line ends with LF or CR LF;
// blanks at its end are no part of it.
//
// A journal starts with a header of comment lines, in this order:
//   # velmarod journal
//   # version 2.0.0                  the game that wrote it; no other version replays it
//   # date 2026-12-16T14:03:22+0100  when the session started
//   # pad 0                          1 when a pad was connected at start-up
//   # savedata 0100...               the settings as start-up read them: 48 bytes in hexadecimal
// and every one of its lines ends with an end of line, so that a journal cut short is told from
// a whole one.

enum class ScriptAction { KeyDown, KeyUp, PadMask, Stick, Close, SoundAnswers };

// The most answers one playing line holds; the game asks at most two a turn.
constexpr int MaxSoundAnswers = 16;

struct ScriptEvent {
  int64_t turn = 1;  // at most the largest int64_t less two, so that a press's release is a turn
  ScriptAction action = ScriptAction::KeyDown;
  int key = 0;  // scan code of KeyDown and KeyUp
  uint32_t padMask = 0;
  int stickX = 0;
  int stickY = 0;
  // SoundAnswers: answer i is bit i of soundAnswers, of soundAnswerCount.
  uint32_t soundAnswers = 0;
  int soundAnswerCount = 0;
  bool operator==(const ScriptEvent&) const = default;
};

// What the game's logic last read of the keys, the pad and the stick: the journal writes a line
// when it changes, and a replay answers from it.
struct InputAnswers {
  bool keys[256] = {};
  int padMask = 0;
  int stickX = 0;
  int stickY = 0;
};

struct JournalHeader {
  std::string version;
  std::string date;
  bool pad = false;
  SaveData saveData;
};

struct ParsedScript {
  // In the order they apply: by turn, and within a turn by the line that wrote them, so a later
  // line wins. A press is its down on its turn and its up two turns later, as if written on the
  // press's line.
  std::vector<ScriptEvent> events;
  std::optional<JournalHeader> header;  // a journal's; nothing for a plain script
  // "FILE:LINE: what is wrong", or "FILE: what" of the file as a whole; empty when it is good.
  std::string error;
};

// Bounds on outside input: a line, and the whole text.
constexpr size_t MaxScriptLineLength = 256;
constexpr size_t MaxScriptBytes = 8 << 20;

// fileName only names the script in the error. A journal written by another version than
// gameVersion is refused.
ParsedScript parseScript(std::string_view text, const std::string& fileName,
                         std::string_view gameVersion);

// The game replays journals only; the sim plays a plain script too, and tells a journal by the
// same first line.
enum class ScriptFileKind { Journal, JournalOrScript };

// Reads a plain file only: anything else, a file that cannot be read, or one of more than
// MaxScriptBytes is refused with "PATH: what is wrong", naming it as the kind asked for.
ParsedScript readScriptFile(const std::string& path, std::string_view gameVersion,
                            ScriptFileKind kind);

// The journal's header, every line ended.
std::string journalHeaderText(const JournalHeader& header);

// Writes one command line, ended, into out and returns its length; out must hold
// MaxScriptLineLength characters. Presses are written as their down and up.
size_t formatScriptLine(const ScriptEvent& event, char* out);
