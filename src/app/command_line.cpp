#include "app/command_line.h"

#include "app/version.h"

CommandLine readCommandLine(int argc, const char* const* argv) {
  if (argc <= 1) return {};
  const std::string first = argv[1];
  if (argc == 2 && first == "--help") return {CommandAction::Help, ""};
  if (argc == 2 && first == "--version") return {CommandAction::Version, ""};
  const std::string refused = first.starts_with("-") ? "unknown option " + first
                              : argc == 2            ? "unexpected argument " + first
                                                     : "too many arguments";
  return {CommandAction::Refuse, "velmarod: " + refused + " (try velmarod --help)"};
}

std::string usageText() {
  return "Usage: velmarod [--help | --version]\n"
         "\n"
         "A 3-D train cab-driving game: drive an electric suburban train from Kestrin to Dovrel\n"
         "and Vantry, keep to the timetable and the 50 km/h limit, and stop at the marker.\n"
         "\n"
         "  --help     show this text and end\n"
         "  --version  show the game's version and end\n"
         "\n"
         "Keyboard: arrow keys move the handles and cursors, Space confirms, Escape goes back or\n"
         "pauses. A game pad and a one-handle master-controller lever work too.\n"
         "\n"
         "An installed game keeps its settings in $XDG_DATA_HOME/velmarod/savedata\n"
         "(~/.local/share/velmarod/savedata); run from its build folder it keeps them in the\n"
         "folder it is started from.\n";
}

std::string versionLine() {
  return std::string("velmarod ") + GameVersion + "\n";
}
