#pragma once

#include <string>

// What the player asked of the program on its command line.
enum class CommandAction { Play, Replay, Help, Version, Refuse };

struct CommandLine {
  CommandAction action = CommandAction::Play;
  std::string refusal;     // the one line that says why, for Refuse
  std::string replayPath;  // the journal to play, for Replay, as given
};

CommandLine readCommandLine(int argc, const char* const* argv);

// The --help text, and the --version line.
std::string usageText();
std::string versionLine();
