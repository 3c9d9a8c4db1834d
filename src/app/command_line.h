#pragma once

#include <string>

// What the player asked of the program on its command line.
enum class CommandAction { Play, Help, Version, Refuse };

struct CommandLine {
  CommandAction action = CommandAction::Play;
  std::string refusal;  // the one line that says why, for Refuse
};

CommandLine readCommandLine(int argc, const char* const* argv);

// The --help text, and the --version line.
std::string usageText();
std::string versionLine();
