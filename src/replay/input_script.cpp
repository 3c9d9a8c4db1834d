/*
 * Turns script and journal text into input events sorted by turn, and writes events and headers
 * back as the same text. readScriptFile loads a bounded plain file and hands it to parseScript,
 * which takes lines from readLine, sends a journal's first lines to readHeaderLine and splits the
 * rest into words for parseCommand. The first error ends the parse and drops the events and
 * header, so a caller gets a whole script or one message. journalHeaderText and formatScriptLine
 * are the writing side, and a change of format has to be made on both sides.
 */
#include "replay/input_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "platform/kit.h"

namespace {

struct NamedKey {
  std::string_view name;
  int code;
};

// Searched by name when reading and by code when writing, so one entry serves both. keyName hands
// the names out as C strings, so each has to be a literal with its ending NUL.
constexpr NamedKey NamedKeys[] = {
    {"Space", KeyCode::Space}, {"Escape", KeyCode::Escape}, {"Up", KeyCode::Up},
    {"Down", KeyCode::Down},   {"Left", KeyCode::Left},     {"Right", KeyCode::Right},
};

// The error text for a bad stick position spells this limit out, so the two change together.
constexpr int StickLimit = 1000;
constexpr int64_t PressLength = 2;  // a press is held on its turn and the next
// The last turn a line may name, so that a press's release two turns on is still a turn.
constexpr int64_t LastTurn = std::numeric_limits<int64_t>::max() - PressLength;

// The whole text as a number in the given base, or nothing.
template <typename Number>
std::optional<Number> wholeNumber(std::string_view text, int base = 10) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // from_chars stops at the first character it cannot use, so the check of end is what refuses
  // "12x". A value too large for Number comes back as an error. A minus sign is taken for signed
  // types; a plus sign or a leading blank is not.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  return value;
}

// True for empty text too; callers leave that case to a length check or to wholeNumber.
bool hexDigitsOnly(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

std::string_view withoutHexPrefix(std::string_view text) {
  // A bare "0x" keeps its prefix, so that its x then fails hexDigitsOnly.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.remove_prefix(2);
  return text;
}

std::optional<int> keyCode(std::string_view text) {
  for (const NamedKey& key : NamedKeys)
    if (key.name == text) return key.code;
  // One or two digits after the prefix keep the code within 0 to 255, the range InputAnswers::keys
  // can be indexed by: "0x2C" gives 44.
  if (text.size() < 3 || text.size() > 4 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
    return {};
  // Hexadecimal digits only: from_chars would also take a sign.
  if (!hexDigitsOnly(text.substr(2))) return {};
  return wholeNumber<int>(text.substr(2), 16);
}

// Splits a line at blanks after dropping its comment: "5 down Up # jump" gives "5", "down" and
// "Up". The results are views into the caller's text and must not outlive it.
std::vector<std::string_view> words(std::string_view line) {
  line = line.substr(0, line.find('#'));
  std::vector<std::string_view> found;
  size_t at = 0;
  while (true) {
    at = line.find_first_not_of(" \t\r", at);
    if (at == std::string_view::npos) break;
    // The last word has no blank after it, so npos is cut back to the line's length.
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

// Outside text as a message shows it: a control byte as \xNN, so that a NUL cannot end the
// message early nor a line end split it.
std::string shown(std::string_view text) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string result;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 file names readable. The unsigned cast
    // matters: a negative char would fail this test and then index Digits below zero.
    if (byte >= 0x20 && byte != 0x7F) {
      result += c;
      continue;
    }
    result += "\\x";
    result += Digits[byte >> 4];
    result += Digits[byte & 0xF];
  }
  return result;
}

std::string quoted(std::string_view text) {
  return joined({"'", shown(text), "'"});
}

// Either the events of one line with an empty error, or an error and no events.
struct LineResult {
  std::vector<ScriptEvent> events;
  std::string error;
};

// Needs at least the turn and the command in word, or the argument count below would wrap around;
// parseScript checks this first. The turn must be at most LastTurn, so that adding PressLength
// cannot overflow.
LineResult parseCommand(int64_t turn, const std::vector<std::string_view>& word) {
  const std::string_view command = word[1];
  const size_t arguments = word.size() - 2;
  auto wrongCount = [&](size_t wanted) {
    return LineResult{{},
                      joined({quoted(command), " takes ", std::to_string(wanted),
                              wanted == 1 ? " argument" : " arguments"})};
  };
  ScriptEvent event;
  event.turn = turn;
  if (command == "down" || command == "up" || command == "press") {
    if (arguments != 1) return wrongCount(1);
    const std::optional<int> key = keyCode(word[2]);
    if (!key) return {{}, joined({"unknown key ", quoted(word[2])})};
    event.key = *key;
    event.action = command == "up" ? ScriptAction::KeyUp : ScriptAction::KeyDown;
    if (command != "press") return {{event}, ""};
    // "5 press Space" becomes a down on turn 5 and an up on turn 7. The release is put straight
    // after the down here, and parseScript's sort moves it to its place.
    ScriptEvent release = event;
    release.turn = turn + PressLength;
    release.action = ScriptAction::KeyUp;
    return {{event, release}, ""};
  }
  if (command == "pad") {
    if (arguments != 1) return wrongCount(1);
    // The prefix is optional: "0x1F" and "1F" both give 31. A value that needs more than 32 bits
    // is refused by wholeNumber.
    const std::string_view digits = withoutHexPrefix(word[2]);
    const std::optional<uint32_t> mask =
        hexDigitsOnly(digits) ? wholeNumber<uint32_t>(digits, 16) : std::optional<uint32_t>();
    if (!mask) return {{}, joined({"bad pad mask ", quoted(word[2]), " (hexadecimal)"})};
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
  if (command == "playing") {
    if (arguments != 1) return wrongCount(1);
    const std::string_view answers = word[2];
    if (answers.size() > MaxSoundAnswers ||
        answers.find_first_not_of("01") != std::string_view::npos)
      return {{},
              joined({"bad answers ", quoted(answers), " (1 to ", std::to_string(MaxSoundAnswers),
                      " digits 0 or 1)"})};
    event.action = ScriptAction::SoundAnswers;
    event.soundAnswerCount = static_cast<int>(answers.size());
    // The first answer goes to the lowest bit: "101" sets bits 0 and 2, giving 5 with a count of
    // 3. The count is what tells "1" from "10", whose bits are equal.
    for (size_t i = 0; i < answers.size(); ++i)
      if (answers[i] == '1') event.soundAnswers |= 1u << i;
    return {{event}, ""};
  }
  return {{}, joined({"unknown command ", quoted(command)})};
}

// It starts with #, so anywhere but on the first line it reads as an ordinary comment.
constexpr std::string_view JournalMark = "# velmarod journal";
constexpr int SaveDataDigits = SaveDataSize * 2;

// Unended is a last line without its LF, which a plain script may have and a journal may not. End
// means that no line was left to read.
enum class LineRead { Whole, Unended, TooLong, End };

// The line that starts at `at`, moving `at` past it. Blanks at its end are not part of it, nor a
// CR before its LF, so that a journal with Windows line ends reads as it was written.
LineRead readLine(std::string_view text, size_t& at, std::string_view& line) {
  line = {};
  // Text that ends in LF gets here right after its last line, so no empty line is added to the
  // count.
  if (at == text.size()) return LineRead::End;
  const size_t lineEnd = text.find('\n', at);
  const bool ended = lineEnd != std::string_view::npos;
  std::string_view whole = text.substr(at, (ended ? lineEnd : text.size()) - at);
  at += whole.size() + (ended ? 1 : 0);
  if (whole.ends_with('\r')) whole.remove_suffix(1);
  // The limit is tested after the CR is dropped but before blanks are trimmed, so trailing blanks
  // count towards it. The caller gets an empty line with TooLong.
  if (whole.size() > MaxScriptLineLength) return LineRead::TooLong;
  // For a line of blanks alone find_last_not_of gives npos, and adding 1 wraps it to 0, leaving an
  // empty line.
  line = whole.substr(0, whole.find_last_not_of(" \t\r") + 1);
  return ended ? LineRead::Whole : LineRead::Unended;
}

// The result is dereferenced unchecked, so the caller must have made sure with digitsAt that these
// places hold digits.
int digitsValue(std::string_view text, size_t at, size_t count) {
  return *wholeNumber<int>(text.substr(at, count));
}

bool digitsAt(std::string_view text, std::initializer_list<size_t> places) {
  for (size_t at : places)
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return false;
  return true;
}

// 2026-12-16T14:03:22+0100, as strftime's "%Y-%m-%dT%H:%M:%S%z" writes it: a day of the
// calendar, a time of the day (a leap second included) and an offset of a time zone there is.
bool realDate(std::string_view date) {
  // The length is tested first, so the fixed positions that follow lie inside the text.
  const bool shaped =
      date.size() == 24 && digitsAt(date, {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}) &&
      date[4] == '-' && date[7] == '-' && date[10] == 'T' && date[13] == ':' && date[16] == ':' &&
      (date[19] == '+' || date[19] == '-') && digitsAt(date, {20, 21, 22, 23});
  if (!shaped) return false;
  static constexpr int DaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  constexpr int MaxOffsetHours = 14;
  const int year = digitsValue(date, 0, 4);
  const int month = digitsValue(date, 5, 2);
  // This has to come before the month is used as an index into DaysInMonth.
  if (month < 1 || month > 12) return false;
  // 2024 and 2000 are leap years, 1900 is not: a century counts only when 400 divides it.
  const bool leapYear = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  const int days = DaysInMonth[month - 1] + (month == 2 && leapYear ? 1 : 0);
  const int day = digitsValue(date, 8, 2);
  return day >= 1 && day <= days && digitsValue(date, 11, 2) < 24 &&
         digitsValue(date, 14, 2) < 60 && digitsValue(date, 17, 2) <= 60 &&
         digitsValue(date, 20, 2) <= MaxOffsetHours && digitsValue(date, 22, 2) < 60;
}

std::optional<SaveData> saveDataFromHex(std::string_view digits) {
  // With the exact length and hexadecimal digits alone assured, each pair below is a number from 0
  // to 255 and can be dereferenced without a check.
  if (digits.size() != SaveDataDigits || !hexDigitsOnly(digits)) return {};
  unsigned char bytes[SaveDataSize];
  for (int i = 0; i < SaveDataSize; ++i)
    bytes[i] = *wholeNumber<unsigned char>(digits.substr(static_cast<size_t>(i) * 2, 2), 16);
  SaveData data;
  saveDataFromBytes(bytes, data);
  return data;
}

// Reads the header's line of the given field into value; an error otherwise.
std::string headerField(std::string_view line, std::string_view field, std::string_view& value) {
  const std::string prefix = joined({"# ", field, " "});
  if (!line.starts_with(prefix) || line.size() == prefix.size())
    return joined({"the journal's header wants '", prefix, "...' here"});
  // A view into the line, valid while the script's text is; readHeaderLine copies what it keeps.
  value = line.substr(prefix.size());
  return "";
}

// Checks header line number lineNumber (2 to 5) and fills its field.
std::string readHeaderLine(int lineNumber, std::string_view line, JournalHeader& header,
                           std::string_view gameVersion) {
  std::string_view value;
  switch (lineNumber) {
    case 2:
      if (std::string error = headerField(line, "version", value); !error.empty()) return error;
      header.version = value;
      // The version is the first field checked, so a journal of another version is refused for
      // that and not for some later field it may write differently.
      if (value != gameVersion)
        return joined({"a journal of velmarod ", quoted(value), "; this is velmarod ",
                       quoted(gameVersion), ", which cannot replay it"});
      return "";
    case 3:
      if (std::string error = headerField(line, "date", value); !error.empty()) return error;
      if (!realDate(value))
        return joined({"bad date ", quoted(value), " (a time such as 2026-12-16T14:03:22+0100)"});
      header.date = value;
      return "";
    case 4:
      if (std::string error = headerField(line, "pad", value); !error.empty()) return error;
      if (value != "0" && value != "1") return joined({"bad pad ", quoted(value), " (0 or 1)"});
      header.pad = value == "1";
      return "";
    default: {
      if (std::string error = headerField(line, "savedata", value); !error.empty()) return error;
      const std::optional<SaveData> data = saveDataFromHex(value);
      if (!data)
        return joined({"bad savedata (", std::to_string(SaveDataDigits), " hexadecimal digits)"});
      header.saveData = *data;
      return "";
    }
  }
}

// The mark and its four fields. readHeaderLine treats any number above 4 as the savedata line, so
// a new field needs a case there as well as a higher count here.
constexpr int HeaderLines = 5;

// Returns a table name or, for other codes, hex filled in: 44 gives "0x2C". The buffer must hold
// five characters and outlive the use of the result. Only the low eight bits of the code are
// written, always as two digits, which keyCode reads back.
const char* keyName(int code, char* hex) {
  for (const NamedKey& key : NamedKeys)
    if (key.code == code) return key.name.data();
  static constexpr char Digits[] = "0123456789ABCDEF";
  hex[0] = '0';
  hex[1] = 'x';
  hex[2] = Digits[(code >> 4) & 0xF];
  hex[3] = Digits[code & 0xF];
  hex[4] = '\0';
  return hex;
}

// Appends text at out + length, returning the new length.
size_t put(char* out, size_t length, std::string_view text) {
  // Neither checks for room nor adds a NUL; the caller tracks the length and ends the text.
  text.copy(out + length, text.size());
  return length + text.size();
}

template <typename Number>
size_t putNumber(char* out, size_t length, Number value, int base = 10) {
  // The bound is the end of the whole line buffer, so out must be its start and not the place to
  // write at. A number that does not fit leaves the length as it was.
  const auto [end, error] = std::to_chars(out + length, out + MaxScriptLineLength, value, base);
  return error == std::errc() ? static_cast<size_t>(end - out) : length;
}

// What kind of thing other than a file the mode is, as a message names it.
const char* notAFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "something other than a file";
}

// Reads the file into text, no more than one byte past MaxScriptBytes, or says why it cannot. It
// is opened without waiting, so that a pipe with no writer is refused rather than waited on, and
// only a plain file is read.
std::string readWholeFile(const std::string& path, std::string_view noun, std::string& text) {
  const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (file < 0) return joined({"cannot read the ", noun, ": ", std::strerror(errno)});
  std::string refusal;
  struct stat status {};
  // The open descriptor is examined, not the path, so the file that passes the test is the very
  // one that is read.
  if (::fstat(file, &status) != 0) {
    refusal = joined({"cannot read the ", noun, ": ", std::strerror(errno)});
  } else if (!S_ISREG(status.st_mode)) {
    refusal = joined({"is ", notAFile(status.st_mode), ", not a ", noun});
  } else {
    char chunk[1 << 16];
    // The one byte past the limit is how parseScript learns that the file is too long. Without it
    // a longer file would be cut at the limit and taken as whole.
    while (text.size() <= MaxScriptBytes) {
      const ssize_t got =
          ::read(file, chunk, std::min(sizeof chunk, MaxScriptBytes + 1 - text.size()));
      if (got == 0) break;
      // A signal that interrupts the read is no failure, so the same read is tried again.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        refusal = joined({"cannot read the ", noun, ": ", std::strerror(errno)});
        text.clear();
        break;
      }
      text.append(chunk, static_cast<size_t>(got));
    }
  }
  ::close(file);
  return refusal;
}

}  // namespace

ParsedScript parseScript(std::string_view text, const std::string& fileName,
                         std::string_view gameVersion) {
  ParsedScript script;
  if (text.size() > MaxScriptBytes) {
    script.error = joined({shown(fileName), ": the file is longer than ",
                           std::to_string(MaxScriptBytes >> 20), " MiB"});
    return script;
  }
  std::string_view line;
  // Starting at 1 lets the first line name any valid turn. Equal turns are allowed, as several
  // commands may share one.
  int64_t previousTurn = 1;
  size_t at = 0;
  for (int lineNumber = 1;; ++lineNumber) {
    const LineRead read = readLine(text, at, line);
    // Events gathered so far and a partly filled header are dropped, so that a failed script
    // cannot be played in part.
    auto fail = [&](const std::string& what) {
      script.events.clear();
      script.header.reset();
      script.error = joined({shown(fileName), ":", std::to_string(lineNumber), ": ", what});
      return script;
    };
    if (read == LineRead::TooLong)
      return fail(
          joined({"a line longer than ", std::to_string(MaxScriptLineLength), " characters"}));
    if (lineNumber == 1 && line == JournalMark) script.header.emplace();
    // Tested before the header's fields, so a header broken off in mid-line is reported as cut
    // short and not as a bad field.
    if (script.header && read == LineRead::Unended)
      return fail("the journal is cut short: its last line has no end");
    if (script.header && lineNumber <= HeaderLines) {
      // End is an error within the header but the normal way out after it, which is why the break
      // comes below this block.
      if (read == LineRead::End) return fail("the journal's header ends early");
      if (lineNumber == 1) continue;
      const std::string error = readHeaderLine(lineNumber, line, *script.header, gameVersion);
      if (!error.empty()) return fail(error);
      continue;
    }
    if (read == LineRead::End) break;

    const std::vector<std::string_view> word = words(line);
    if (word.empty()) continue;
    const std::optional<int64_t> turn = wholeNumber<int64_t>(word[0]);
    if (!turn || *turn < 1 || *turn > LastTurn)
      return fail(joined({"bad turn ", quoted(word[0]), " (1 to ", std::to_string(LastTurn), ")"}));
    if (*turn < previousTurn)
      return fail(
          joined({"turn ", std::to_string(*turn), " is before the turn of an earlier line, ",
                  std::to_string(previousTurn)}));
    if (word.size() < 2) return fail("a command must follow the turn");
    previousTurn = *turn;
    LineResult parsed = parseCommand(*turn, word);
    if (!parsed.error.empty()) return fail(parsed.error);
    script.events.insert(script.events.end(), parsed.events.begin(), parsed.events.end());
  }
  // Only a press's release can lie ahead of later lines; a stable sort keeps line order within
  // a turn.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.turn < b.turn; });
  return script;
}

ParsedScript readScriptFile(const std::string& path, std::string_view gameVersion,
                            ScriptFileKind kind) {
  const std::string_view noun = kind == ScriptFileKind::Journal ? "journal" : "script";
  std::string text;
  const std::string refusal = readWholeFile(path, noun, text);
  if (!refusal.empty()) return {{}, {}, joined({shown(path), ": ", refusal})};
  ParsedScript script = parseScript(text, path, gameVersion);
  // A parse error is reported before a missing mark. An empty file parses as a script without
  // events, so as a journal it is refused here.
  if (kind == ScriptFileKind::Journal && script.error.empty() && !script.header)
    return {{},
            {},
            joined({shown(path), ":1: not a journal of velmarod (its first line is not '",
                    JournalMark, "')"})};
  return script;
}

// The fields are written as given. The version must not be empty and the date must be one realDate
// accepts, or readHeaderLine will refuse the journal later.
std::string journalHeaderText(const JournalHeader& header) {
  unsigned char bytes[SaveDataSize];
  saveDataToBytes(header.saveData, bytes);
  static constexpr char Digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : bytes) {
    hex += Digits[byte >> 4];
    hex += Digits[byte & 0xF];
  }
  return joined({JournalMark, "\n# version ", header.version, "\n# date ", header.date, "\n# pad ",
                 header.pad ? "1" : "0", "\n# savedata ", hex, "\n"});
}

// No NUL is added, so the caller must use the returned length. A stick event on turn 12 at 0,
// -1000 becomes "12 stick 0 -1000" and its LF.
size_t formatScriptLine(const ScriptEvent& event, char* out) {
  size_t length = putNumber(out, 0, event.turn);
  char hex[5];
  switch (event.action) {
    case ScriptAction::KeyDown:
    case ScriptAction::KeyUp:
      length = put(out, length, event.action == ScriptAction::KeyDown ? " down " : " up ");
      length = put(out, length, keyName(event.key, hex));
      break;
    case ScriptAction::PadMask:
      length = put(out, length, " pad 0x");
      length = putNumber(out, length, event.padMask, 16);
      break;
    case ScriptAction::Stick:
      length = put(out, length, " stick ");
      length = putNumber(out, length, event.stickX);
      length = put(out, length, " ");
      length = putNumber(out, length, event.stickY);
      break;
    case ScriptAction::Close:
      length = put(out, length, " close");
      break;
    case ScriptAction::SoundAnswers:
      length = put(out, length, " playing ");
      // Lowest bit first, the order parseCommand reads: the value 5 with a count of 3 gives "101".
      // Going by the count keeps trailing zeros.
      for (int i = 0; i < event.soundAnswerCount; ++i)
        out[length++] = (event.soundAnswers >> i) & 1u ? '1' : '0';
      break;
  }
  out[length++] = '\n';
  return length;
}
