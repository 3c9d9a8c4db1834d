/*
 * Turns a text of timed input commands into a list of events in turn order, and plays that list
 * into the headless kit. parseScript splits each line into words, checks the turn and lets
 * parseCommand make one or two events or an error; the first error ends the reading and drops the
 * events. applyScriptTurn then walks the finished list with a position the caller keeps between
 * turns, so it needs the events sorted as parseScript leaves them.
 */
#include "sim/sim_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>

namespace {

struct NamedKey {
  std::string_view name;
  int code;
};

// Names are matched exactly, capitals included; a key not listed here has to be given by its
// hexadecimal code.
constexpr NamedKey NamedKeys[] = {
    {"Space", KeyCode::Space}, {"Escape", KeyCode::Escape}, {"Up", KeyCode::Up},
    {"Down", KeyCode::Down},   {"Left", KeyCode::Left},     {"Right", KeyCode::Right},
};

constexpr int StickLimit = 1000;
constexpr int64_t PressLength = 2;  // a press is held on its turn and the next
// The last turn a line may name, so that a press's release two turns on is still a turn.
constexpr int64_t LastTurn = std::numeric_limits<int64_t>::max() - PressLength;

// The whole text as a number in the given base, or nothing.
template <typename Number>
std::optional<Number> wholeNumber(std::string_view text, int base = 10) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The number must use up the whole text: "12a" stops at the a and is refused, as is a value too
  // large for the type. from_chars skips no spaces and takes no plus sign.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  return value;
}

// True for an empty text, so callers still need wholeNumber to refuse that. The cast matters
// because isxdigit is undefined for negative char values.
bool hexDigitsOnly(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

std::string_view withoutHexPrefix(std::string_view text) {
  // A bare "0x" is left whole, so that its x then fails the digit check instead of leaving an
  // empty mask.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.remove_prefix(2);
  return text;
}

std::optional<int> keyCode(std::string_view text) {
  for (const NamedKey& key : NamedKeys)
    if (key.name == text) return key.code;
  // The prefix is required here and one or two digits may follow, so a code given by number lies
  // from 0 to 255: "0x1F" is 31, while "1F" and "0x100" are refused.
  if (text.size() < 3 || text.size() > 4 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
    return {};
  // Hexadecimal digits only: from_chars would also take a sign.
  if (!hexDigitsOnly(text.substr(2))) return {};
  return wholeNumber<int>(text.substr(2), 16);
}

// The words are views into the caller's line and are good only until that string changes. "12
// press Up # go" gives three words, and a line holding only a comment gives none. Treating \r as a
// space lets files with CRLF line ends through.
std::vector<std::string_view> words(std::string_view line) {
  line = line.substr(0, line.find('#'));
  std::vector<std::string_view> found;
  size_t at = 0;
  while (true) {
    at = line.find_first_not_of(" \t\r", at);
    if (at == std::string_view::npos) break;
    // The last word has no space after it; the search then gives npos, which min cuts down to the
    // end of the line.
    const size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
    found.push_back(line.substr(at, end - at));
    at = end;
  }
  return found;
}

std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

// An empty error means success, and it is the only thing parseScript tests, so each failure must
// carry a text.
struct LineResult {
  std::vector<ScriptEvent> events;
  std::string error;
};

LineResult parseCommand(int64_t turn, const std::vector<std::string_view>& word) {
  const std::string_view command = word[1];
  // The caller must have checked that there are at least two words; with fewer, this unsigned
  // subtraction would wrap round.
  const size_t arguments = word.size() - 2;
  auto wrongCount = [&](size_t wanted) {
    return LineResult{{},
                      joined({"'", command, "' takes ", std::to_string(wanted),
                              wanted == 1 ? " argument" : " arguments"})};
  };
  ScriptEvent event;
  event.turn = turn;
  if (command == "down" || command == "up" || command == "press") {
    if (arguments != 1) return wrongCount(1);
    const std::optional<int> key = keyCode(word[2]);
    if (!key) return {{}, joined({"unknown key '", word[2], "'"})};
    event.key = *key;
    event.action = command == "up" ? ScriptAction::KeyUp : ScriptAction::KeyDown;
    if (command != "press") return {{event}, ""};
    // A press on turn 10 becomes a key down on turn 10 and a key up on turn 12. The sum cannot
    // overflow, since parseScript accepts no turn beyond LastTurn.
    ScriptEvent release = event;
    release.turn = turn + PressLength;
    release.action = ScriptAction::KeyUp;
    return {{event, release}, ""};
  }
  if (command == "pad") {
    if (arguments != 1) return wrongCount(1);
    const std::string_view digits = withoutHexPrefix(word[2]);
    // The digit check comes first so that a sign is refused. More than 32 bits, such as 100000000,
    // fails in wholeNumber.
    const std::optional<uint32_t> mask =
        hexDigitsOnly(digits) ? wholeNumber<uint32_t>(digits, 16) : std::optional<uint32_t>();
    if (!mask) return {{}, joined({"bad pad mask '", word[2], "' (hexadecimal)"})};
    event.action = ScriptAction::PadMask;
    event.padMask = *mask;
    return {{event}, ""};
  }
  if (command == "stick") {
    if (arguments != 2) return wrongCount(2);
    const std::optional<int> x = wholeNumber<int>(word[2]);
    const std::optional<int> y = wholeNumber<int>(word[3]);
    auto onStick = [](int value) { return value >= -StickLimit && value <= StickLimit; };
    if (!x || !y || !onStick(*x) || !onStick(*y))
      return {{}, "bad stick position (two whole numbers from -1000 to 1000)"};
    event.action = ScriptAction::Stick;
    event.stickX = *x;
    event.stickY = *y;
    return {{event}, ""};
  }
  if (command == "close") {
    if (arguments != 0) return wrongCount(0);
    event.action = ScriptAction::Close;
    return {{event}, ""};
  }
  return {{}, joined({"unknown command '", command, "'"})};
}

}  // namespace

ParsedScript parseScript(std::istream& text, const std::string& fileName) {
  ParsedScript script;
  std::string line;
  int64_t previousTurn = 1;
  for (int lineNumber = 1; std::getline(text, line); ++lineNumber) {
    const std::vector<std::string_view> word = words(line);
    if (word.empty()) continue;
    // Events already gathered are dropped, so a script with an error never plays in part. The
    // message begins with file and line number, and skipped blank lines count towards that number.
    auto fail = [&](const std::string& what) {
      script.events.clear();
      script.error = joined({fileName, ":", std::to_string(lineNumber), ": ", what});
      return script;
    };
    const std::optional<int64_t> turn = wholeNumber<int64_t>(word[0]);
    if (!turn || *turn < 1 || *turn > LastTurn)
      return fail(joined({"bad turn '", word[0], "' (1 to ", std::to_string(LastTurn), ")"}));
    // Lines may share a turn but not go back. Only the turns written in the text are compared, not
    // the later release of a press.
    if (*turn < previousTurn)
      return fail(
          joined({"turn ", std::to_string(*turn), " is before the turn of an earlier line, ",
                  std::to_string(previousTurn)}));
    if (word.size() < 2) return fail("a command must follow the turn");
    previousTurn = *turn;
    LineResult parsed = parseCommand(*turn, word);
    if (!parsed.error.empty()) return fail(parsed.error);
    // After "5 press Up" and "6 down Down" the list runs 5, 7, 6 and needs the sort. If "7 down
    // Up" follows the press, both events fall on turn 7; the release was added first and stays
    // first, so the key ends up down.
    script.events.insert(script.events.end(), parsed.events.begin(), parsed.events.end());
  }
  // Only a press's release can lie ahead of later lines; a stable sort keeps line order within
  // a turn.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.turn < b.turn; });
  return script;
}

ParsedScript readScriptFile(const std::string& path) {
  std::ifstream file(path);
  if (!file.is_open()) return {{}, path + ": cannot read the script"};
  return parseScript(file, path);
}

// Start next at 0 and pass the same variable with the same events on every call; it moves past
// each event applied, so none is applied twice. What an event sets stays in the kit until
// something changes it.
void applyScriptTurn(const std::vector<ScriptEvent>& events, size_t& next, int64_t turn,
                     HeadlessKit& kit) {
  // Using <= rather than == also applies events of turns that were passed over, so a gap in the
  // calls loses no input.
  for (; next < events.size() && events[next].turn <= turn; ++next) {
    const ScriptEvent& event = events[next];
    switch (event.action) {
      case ScriptAction::KeyDown:
      case ScriptAction::KeyUp:
        kit.keys[event.key] = event.action == ScriptAction::KeyDown;
        break;
      case ScriptAction::PadMask:
        // The cast keeps the bits, so a mask of FFFFFFFF is stored as -1.
        kit.padMaskValue = static_cast<int>(event.padMask);
        break;
      case ScriptAction::Stick:
        kit.stickXValue = event.stickX;
        kit.stickYValue = event.stickY;
        break;
      case ScriptAction::Close:
        kit.windowClosed = true;
        break;
    }
  }
}
