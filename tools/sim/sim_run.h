#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "replay/input_script.h"
#include "sim/autopilot.h"
#include "state/save_data.h"

// Runs the real game loop on the headless kit, in the working directory, on the kit's virtual
// clock: scripted by turn, traced line by line, with no window and no real sleeping.

constexpr const char* SimUsage =
    "usage: velmarod-sim [--script FILE | --autopilot] [--turns N] [--trace FILE] [--pad]\n"
    "                    [--savedata FILE] [--kit-log FILE]\n"
    "  --script FILE    input by loop turn, turn 1 being the first, or a game's journal\n"
    "  --autopilot      drive a normal run from the title to the splash and print its scores\n"
    "  --turns N        stop after N turns, with status 0\n"
    "  --trace FILE     one JSON line per turn; - is standard output\n"
    "  --pad            a pad is connected at start-up\n"
    "  --savedata FILE  the settings file instead of ./savedata; with a journal, set to the\n"
    "                   journal's settings first (without it a journal touches no file)\n"
    "  --kit-log FILE   every call the game makes of the kit, one line each\n";

// A run without --turns still ends after this many turns, with the game's status.
constexpr int MaxSimTurns = 2'000'000;

struct SimOptions {
  std::string scriptPath;    // empty: no input at all
  std::string tracePath;     // empty: no trace
  std::string saveDataPath;  // empty: ./savedata, or for a journal no file at all
  std::string kitLogPath;    // empty: no log of the kit's calls
  int turns = -1;            // -1: until the game's loop ends
  bool pad = false;
  bool autopilot = false;
};

// Nothing for arguments that do not fit the usage.
std::optional<SimOptions> parseSimOptions(int argc, const char* const* argv);

// The game's status as a process's: one byte, so the kit's failure -1 reaches the shell as 255.
int processStatus(int gameStatus);

struct SimResult {
  int gameStatus = 0;
  int turns = 0;                        // turns that ran
  std::vector<CourseScore> scores;      // the autopilot's courses, as the result screen showed them
  std::vector<std::string> scoreLines;  // the game's scored stops, as the game prints them
};

// Runs the game with Assets looked up under assetsParent; trace and kitLog may be null. A journal's
// header gives the settings and the pad; with options.saveDataPath set the file must already hold
// the journal's settings.
SimResult runSimulation(const SimOptions& options, const ParsedScript& script, std::FILE* trace,
                        const std::string& assetsParent, std::FILE* kitLog = nullptr);
