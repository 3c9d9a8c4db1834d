/*
 * Turns the argument list into one CommandLine, and builds the two texts that Help and Version ask
 * for. Accepted forms are matched exactly, by word and argument count, and return early; whatever
 * is left becomes a one-line refusal. Nothing is printed or opened here: the results go back as
 * values.
 */
#include "app/command_line.h"

#include "state/version.h"

CommandLine readCommandLine(int argc, const char* const* argv) {
  // Covers an argc of 0 too, so argv[1] is read only when it exists; the default action is Play.
  if (argc <= 1) return {};
  const std::string first = argv[1];
  if (argc == 2 && first == "--help") return {CommandAction::Help, "", ""};
  if (argc == 2 && first == "--version") return {CommandAction::Version, "", ""};
  // An empty FILE fails this test and falls through to the --replay refusal below.
  if (first == "--replay" && argc == 3 && argv[2][0] != '\0')
    return {CommandAction::Replay, "", argv[2]};
  const bool known = first == "--help" || first == "--version";
  // The order matters: a bad --replay form is caught first, and a known option gets here only with
  // something after it. So --help x gives "--help takes no argument", -x y gives "unknown option
  // -x", and a b gives "too many arguments".
  const std::string refused = first == "--replay"      ? "--replay takes one journal FILE"
                              : known                  ? first + " takes no argument"
                              : first.starts_with("-") ? "unknown option " + first
                              : argc == 2              ? "unexpected argument " + first
                                                       : "too many arguments";
  return {CommandAction::Refuse, "velmarod: " + refused + " (try velmarod --help)", ""};
}

std::string usageText() {
  return "Usage: velmarod [--replay FILE | --help | --version]\n"
         "\n"
         "A 3-D train cab-driving game: drive an electric suburban train from Kestrin to Dovrel\n"
         "and Vantry, keep to the timetable and the 50 km/h limit, and stop at the marker.\n"
         "\n"
         "  --replay FILE  play the session journalled in FILE in the window; your settings\n"
         "                 file is not touched, and input counts again once it ends\n"
         "  --help         show this text and end\n"
         "  --version      show the game's version and end\n"
         "\n"
         "Keyboard: arrow keys move the handles and cursors, Space confirms, Escape goes back or\n"
         "pauses. A game pad and a one-handle master-controller lever work too.\n"
         "\n"
         "An installed game keeps its settings in $XDG_DATA_HOME/velmarod/savedata\n"
         "(~/.local/share/velmarod/savedata); run from its build folder it keeps them in the\n"
         "folder it is started from.\n"
         "\n"
         "Every session is journalled in the replays folder beside the settings, the newest 100\n"
         "kept. velmarod --replay FILE plays one back with its sounds, and velmarod-sim --script\n"
         "FILE replays it without a window and prints the same score lines. Each scored stop is\n"
         "printed on standard output: course C: position P, time T, handling H, rules R, total "
         "S.\n";
}

std::string versionLine() {
  return std::string("velmarod ") + GameVersion + "\n";
}
