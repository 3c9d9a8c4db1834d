// velmarod-sim: its script parser called directly, and the built tool run as a process in a fresh
// folder, checked by its trace, its exit status and the settings file it leaves.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless/headless_kit.h"
#include "replay/input_script.h"
#include "replay/replay_kit.h"
#include "sim_test_support.h"
#include "test_support.h"

namespace {

// Sets turn, action and key alone; the pad, stick and sound fields keep ScriptEvent's defaults,
// which is what a parsed key event is compared with.
ScriptEvent keyEvent(int64_t turn, ScriptAction action, int key) {
  ScriptEvent event;
  event.turn = turn;
  event.action = action;
  event.key = key;
  return event;
}

// The name given here is the prefix that the expected messages below start with, as in
// "road.txt:3: ", so changing it means changing them too.
ParsedScript parse(const std::string& text) {
  return parseScript(text, "road.txt", "2.0.0");
}

// Each row is parsed as a script of its own. A press stands for two events, with the release two
// turns after the down: "3 press Up" gives KeyDown on turn 3 and KeyUp on turn 5. Comments and
// blank lines give neither events nor an error.
TEST(SimScript, GoodLinesGiveTheirEvents) {
  ScriptEvent pad;
  pad.turn = 9;
  pad.action = ScriptAction::PadMask;
  pad.padMask = 0x1040;
  ScriptEvent bareHexPad = pad;
  // Pad masks are read as hexadecimal with or without the 0x, so "9 pad 40" has to give 0x40,
  // which is 64, and not 40.
  bareHexPad.padMask = 0x40;
  ScriptEvent stick;
  stick.turn = 2;
  stick.action = ScriptAction::Stick;
  stick.stickX = -1000;
  stick.stickY = 250;
  ScriptEvent close;
  close.turn = 12;
  close.action = ScriptAction::Close;
  ScriptEvent playing;
  playing.turn = 3;
  playing.action = ScriptAction::SoundAnswers;
  // The count goes with the bits because the bits alone can't tell "0" from "00".
  playing.soundAnswers = 0b101;
  playing.soundAnswerCount = 3;

  struct Case {
    const char* line;
    std::vector<ScriptEvent> events;
  };
  const Case cases[] = {
      {"7 down Space", {keyEvent(7, ScriptAction::KeyDown, KeyCode::Space)}},
      {"7 up Escape", {keyEvent(7, ScriptAction::KeyUp, KeyCode::Escape)}},
      {"3 press Up",
       {keyEvent(3, ScriptAction::KeyDown, KeyCode::Up),
        keyEvent(5, ScriptAction::KeyUp, KeyCode::Up)}},
      {"4 down 0x1c", {keyEvent(4, ScriptAction::KeyDown, 0x1C)}},
      {"4 up 0xFF", {keyEvent(4, ScriptAction::KeyUp, 0xFF)}},
      {"9 pad 0x1040", {pad}},
      {"9 pad 40", {bareHexPad}},
      {"2 stick -1000 250", {stick}},
      {"12 close", {close}},
      {"3 playing 101", {playing}},
      {" \t5   down\tLeft   # brake off", {keyEvent(5, ScriptAction::KeyDown, KeyCode::Left)}},
      {"# only a comment", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const ParsedScript script = parse(c.line);
    EXPECT_EQ(script.error, "") << c.line;
    EXPECT_EQ(script.events, c.events) << c.line;
  }
}

TEST(SimScript, BadLinesAreNamedByFileAndLine) {
  struct Case {
    const char* line;
    const char* what;
  };
  // Several rows sit just past a limit: key codes end at 0xFF, so 0x100 is refused; a stick axis
  // of -1000 is accepted above but 1001 is not; 1FFFFFFFF needs 33 bits; and 17 answers are one
  // more than fit.
  const Case cases[] = {
      {"x down Space", "bad turn 'x'"},
      {"0 down Space", "bad turn '0'"},
      {"-3 down Space", "bad turn '-3'"},
      // Its release would lie past the last turn there is.
      {"9223372036854775807 press Space", "bad turn '9223372036854775807'"},
      {"5", "a command must follow the turn"},
      {"5 jump", "unknown command 'jump'"},
      {"5 down Enter", "unknown key 'Enter'"},
      {"5 down space", "unknown key 'space'"},
      {"5 down 0x100", "unknown key '0x100'"},
      {"5 down 0xG1", "unknown key '0xG1'"},
      {"5 down 0x-1", "unknown key '0x-1'"},
      {"5 down 0x", "unknown key '0x'"},
      {"5 press", "'press' takes 1 argument"},
      {"5 up Space Escape", "'up' takes 1 argument"},
      {"5 pad 0xZZ", "bad pad mask '0xZZ'"},
      {"5 pad -1", "bad pad mask '-1'"},
      {"5 pad 1FFFFFFFF", "bad pad mask '1FFFFFFFF'"},
      {"5 stick 1001 0", "bad stick position"},
      {"5 stick 0 y", "bad stick position"},
      {"5 stick 0", "'stick' takes 2 arguments"},
      {"5 close now", "'close' takes 0 arguments"},
      {"5 playing 012", "bad answers '012'"},
      {"5 playing 00000000000000000", "bad answers '00000000000000000' (1 to 16 digits"},
      {"5 playing", "'playing' takes 1 argument"},
      {"5 down Space # fine, then far too long", "a line longer than 256 characters"},
  };
  for (const Case& c : cases) {
    // Two lines before it, so that the line number is counted over comments and blank lines.
    std::string line = c.line;
    // The row is recognised by the words in its own text. Its 38 characters and the 256 dots make
    // 294, and since the command before the # is good, the length must be counted with the comment
    // included.
    if (line.find("too long") != std::string::npos) line.append(256, '.');
    const ParsedScript script = parse("# road\n\n" + line + "\n9 close\n");
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" check. A row may therefore give just the beginning of its message, as the one with
    // seventeen zeros does.
    EXPECT_EQ(script.error.rfind(std::string("road.txt:3: ") + c.what, 0), 0u)
        << c.line << " gave: " << script.error;
    // The good "9 close" after the bad line must not come through either: a script with an error
    // yields no events at all.
    EXPECT_TRUE(script.events.empty()) << c.line;
  }
}

TEST(SimScript, ControlBytesInAMessageAreShownAsCodes) {
  // The length of 13 is needed because the text holds a zero byte; without it the string would end
  // after "5 down Sp". The newline in the file name must be shown as a code too, or the message
  // would break over two lines.
  EXPECT_EQ(parseScript(std::string("5 down Sp\0ce\n", 13), "road\n.txt", "2.0.0").error,
            "road\\x0A.txt:1: unknown key 'Sp\\x00ce'");
  EXPECT_EQ(parse("5 \x1B[2Jdown Space\n").error, "road.txt:1: unknown command '\\x1B[2Jdown'");
}

TEST(SimScript, TurnsMayRepeatButNeverGoBack) {
  // Two events on the same turn are fine, as when one key goes down together with another; only a
  // smaller turn than before is refused.
  EXPECT_EQ(parse("4 down Up\n4 down Down\n6 close\n").error, "");
  EXPECT_EQ(parse("10 down Space\n12 up Space\n9 down Up\n").error,
            "road.txt:3: turn 9 is before the turn of an earlier line, 12");
}

TEST(SimScript, PlaybackAnswersTheGamesInputTurnByTurn) {
  // The press's release on turn 7 comes from an earlier line than the down of turn 7, which wins.
  const ParsedScript script = parse(
      "5 press Space\n"
      "6 pad 0x41\n"
      "6 stick 12 -1000\n"
      "6 playing 10\n"
      "7 down Space\n"
      "8 up Space\n"
      "8 pad 0\n"
      "9 close\n");
  ASSERT_EQ(script.error, "");
  HeadlessKit headless;
  // The replay kit wraps the headless one: it answers input from the script, and each pump that
  // goes through also moves the headless kit on by a turn, which the last check of this test
  // counts.
  ReplayKit kit(headless, script, false);
  struct Expected {
    bool space;
    int padMask, stickY;
    const char* playing;  // two questions' answers
  };
  // Entry 0 is turn 1. Space is down on turns 5 and 6 from the press, stays down on 7 because of
  // the later line, and goes up on 8. Pad mask, stick and answers hold until another line changes
  // them: the mask falls to 0 on turn 8 while the stick stays at -1000.
  const Expected byTurn[] = {
      {false, 0, 0, "--"},       {false, 0, 0, "--"},     {false, 0, 0, "--"},
      {false, 0, 0, "--"},       {true, 0, 0, "--"},      {true, 0x41, -1000, "10"},
      {true, 0x41, -1000, "10"}, {false, 0, -1000, "10"},
  };
  // Before the first playing line the wrapped kit answers: it knows no such sound.
  auto answer = [](int value) { return value == 1 ? '1' : value == 0 ? '0' : '-'; };
  for (int turn = 1; turn <= 8; ++turn) {
    // The pump has to come before the questions, since it applies the events of the turn about to
    // run. Zero means carry on; a close gives something else.
    ASSERT_EQ(kit.pumpMessages(), 0) << turn;
    const Expected& expected = byTurn[turn - 1];
    EXPECT_EQ(kit.keyDown(KeyCode::Space), expected.space ? 1 : 0) << turn;
    EXPECT_EQ(kit.padMask(), expected.padMask) << turn;
    int x = 0, y = 0;
    kit.padStick(&x, &y);
    EXPECT_EQ(y, expected.stickY) << turn;
    const std::string playing = {answer(kit.isSoundPlaying(SoundHandle{0})),
                                 answer(kit.isSoundPlaying(SoundHandle{1}))};
    EXPECT_EQ(playing, expected.playing) << turn;
  }
  // The loop compares only the y axis, so x is checked once here: the 12 set on turn 6 must still
  // hold on turn 8.
  int x = 0, y = 0;
  kit.padStick(&x, &y);
  EXPECT_EQ(x, 12);
  // The close comes before the headless kit begins turn 9.
  EXPECT_NE(kit.pumpMessages(), 0);
  EXPECT_EQ(headless.turnNumber(), 8);
}

// Splash until turn 181, the title, down twice in the menu to the settings, the volume row, one
// step up, confirm; then the menu again.
constexpr const char* FrontEndRoad =
    "# title to the menu, then the settings entry\n"
    "183 press Space\n"
    "185 press Down\n"
    "188 press Down\n"
    "191 press Space\n"
    "\n"
    "# the settings take input once their header has settled\n"
    "217 press Down\n"
    "220 press Right\n"
    "223 press Space\n";
// The last press is on turn 223 and its release on 225, so a few quiet turns follow in which the
// menu is back and no new sound starts.
constexpr int FrontEndRoadTurns = 230;

// The two lists differ only in the word at index 5, the volume step, which goes from 3 to 4. Most
// of the other words have values of their own, so one that was dropped, reset or moved on saving
// would show up in the comparison.
const std::vector<int> SettingsWithUnreadWords = {5, 7, 8, 9, 3, 3, 0, 10, 11, 12, 13, 14};
const std::vector<int> SettingsAfterTheRoad = {5, 7, 8, 9, 3, 4, 0, 10, 11, 12, 13, 14};

TEST(Sim, FrontEndRoadIsTracedAndSavesTheNewVolume) {
  WorkingDirectory folder;
  writeBytes("savedata", saveBytes(SettingsWithUnreadWords));
  std::ofstream("road.txt") << FrontEndRoad;

  const SimRun run = runSim({"--script", "road.txt", "--turns", std::to_string(FrontEndRoadTurns),
                             "--trace", "trace.jsonl"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<std::string> trace = lines(readText("trace.jsonl"));
  // One line per turn and a closing exit line, so 231 lines for 230 turns, and turn n is found at
  // index n - 1.
  ASSERT_EQ(trace.size(), FrontEndRoadTurns + 1u);

  // Every field of a line, in order; no course has been loaded yet.
  EXPECT_EQ(trace[0],
            "{\"turn\":1,\"scene\":\"Splash\",\"frameInScene\":1,\"drivePhase\":0,\"course\":1,"
            "\"tutorialStep\":0,\"clock\":\"00:00:00\",\"speed\":0.000000,\"brakeNotch\":9,"
            "\"powerNotch\":0,\"distanceToStop\":0,\"shownPressure\":0,\"pauseSelection\":-1,"
            "\"notchChanges\":0,\"score\":{\"position\":0,\"time\":0,\"handling\":25,"
            "\"rules\":25},\"sounds\":[],\"volumeStep\":3,\"controlType\":0}");
  for (int turn = 1; turn <= FrontEndRoadTurns; ++turn)
    ASSERT_TRUE(has(trace[turn - 1], "{\"turn\":" + std::to_string(turn) + ",")) << turn;
  for (int turn = 1; turn <= 180; ++turn)
    ASSERT_TRUE(has(trace[turn - 1], "\"scene\":\"Splash\"")) << turn;

  struct Expected {
    int turn;
    const char* scene;
    const char* sounds;
    int volumeStep;
  };
  // The turns where something changes, with the whole sound list of that turn. The step up on turn
  // 220 shows in the trace on the same turn, with volumeStep going from 3 to 4, and the confirm on
  // 223 is already back in the menu.
  const Expected expected[] = {
      {181, "Title", "[]", 3},
      {183, "Menu", "[\"Decide.wav\"]", 3},  // the title's confirm, released in the same turn
      {184, "Menu", "[\"Theme.mp3\"]", 3},
      {185, "Menu", "[\"Result1.wav\"]", 3},
      {191, "Settings", "[\"Notch.wav\"]", 3},
      {219, "Settings", "[]", 3},
      {220, "Settings", "[\"Result1.wav\"]", 4},
      {223, "Menu", "[\"Notch.wav\"]", 4},
      {FrontEndRoadTurns, "Menu", "[]", 4},
  };
  for (const Expected& e : expected) {
    const std::string& line = trace[e.turn - 1];
    EXPECT_TRUE(has(line, std::string("\"scene\":\"") + e.scene + "\"")) << line;
    EXPECT_TRUE(has(line, std::string("\"sounds\":") + e.sounds + ",")) << line;
    // The comma closes the number, so that an expected 3 can't be met by a value such as 30.
    EXPECT_TRUE(has(line, "\"volumeStep\":" + std::to_string(e.volumeStep) + ",")) << line;
  }
  EXPECT_TRUE(has(trace.back(), "{\"exit\":0,\"turns\":230,")) << trace.back();
  // Compared byte for byte, so the words the front end has no use for must also survive the save.
  EXPECT_EQ(readBytes("savedata"), saveBytes(SettingsAfterTheRoad));
}

TEST(Sim, SameScriptGivesTheSameTraceAndUsesTheSettingsFileItIsGiven) {
  WorkingDirectory folder;
  std::ofstream("road.txt") << FrontEndRoad;
  std::filesystem::create_directory("conf");
  std::string traces[2];
  for (std::string& trace : traces) {
    // Written again before each run, because the run itself saves volume step 4. Without this the
    // second run would start from 4 and its trace would differ from the first.
    writeBytes("conf/settings", saveBytes(SettingsWithUnreadWords));
    const SimRun run = runSim({"--savedata", "conf/settings", "--script", "road.txt", "--turns",
                               std::to_string(FrontEndRoadTurns), "--trace", "trace.jsonl"});
    ASSERT_EQ(run.status, 0) << run.errors;
    trace = readText("trace.jsonl");
    EXPECT_EQ(readBytes("conf/settings"), saveBytes(SettingsAfterTheRoad));
  }
  // readText gives an empty string for a file it can't open, so two missing traces would pass as
  // equal without this check.
  EXPECT_FALSE(traces[0].empty());
  EXPECT_EQ(traces[0], traces[1]);
  // Given another settings file, the sim must leave the default one in the working folder
  // uncreated.
  EXPECT_FALSE(std::filesystem::exists("savedata"));
}

TEST(Sim, TurnCountsOfTheWaysARunEnds) {
  struct Case {
    const char* name;
    const char* script;
    std::vector<std::string> arguments;
    int turns;
    const char* lastScene;
  };
  // The turns column counts the turns that really ran. A close on turn 11 leaves 10, and a close
  // on turn 1 leaves none, so that trace is the exit line alone.
  const Case cases[] = {
      {"--turns", "", {"--turns", "40"}, 40, "Splash"},
      // The window closes before turn 11 runs.
      {"close", "11 close\n", {"--turns", "40"}, 10, "Splash"},
      {"close at turn 1", "1 close\n", {}, 0, ""},
      // The title's Cancel ends the game itself: the loop stops before the next turn.
      {"quit from the title", "183 press Escape\n", {}, 183, "Quit"},
  };
  for (const Case& c : cases) {
    WorkingDirectory folder;
    std::ofstream("script.txt") << c.script;
    // A trace path of "-" sends the trace to standard output, which runSim hands back in
    // run.output.
    std::vector<std::string> arguments = {"--script", "script.txt", "--trace", "-"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const SimRun run = runSim(arguments);
    EXPECT_EQ(run.status, 0) << c.name << ": " << run.errors;
    const std::vector<std::string> trace = lines(run.output);
    ASSERT_EQ(trace.size(), c.turns + 1u) << c.name;
    EXPECT_TRUE(has(trace.back(), "{\"exit\":0,\"turns\":" + std::to_string(c.turns) + ","))
        << c.name << trace.back();
    // With no turns run there is no last turn line, and the index below would be -1.
    if (c.turns == 0) continue;
    const std::string& last = trace[c.turns - 1];
    EXPECT_TRUE(has(last, "{\"turn\":" + std::to_string(c.turns) + ",")) << c.name << last;
    EXPECT_TRUE(has(last, std::string("\"scene\":\"") + c.lastScene + "\"")) << c.name << last;
  }
}

TEST(Sim, PadAtStartUpKeepsTheLeverOfTheSettingsFile) {
  for (bool pad : {false, true}) {
    WorkingDirectory folder;
    // The word at index 6 holds the lever, here 2. The trace shows it as controlType 2 when a pad
    // is there from the start, and as 0 when there is none.
    writeBytes("savedata", saveBytes({1, 0, 0, 0, 3, 3, 2, 0, 0, 0, 0, 0}));
    std::vector<std::string> arguments = {"--turns", "1", "--trace", "-"};
    if (pad) arguments.push_back("--pad");
    const SimRun run = runSim(arguments);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(has(run.output, pad ? "\"controlType\":2}" : "\"controlType\":0}")) << pad;
  }
}

TEST(Sim, ErrorsEndWithStatusTwoBeforeAnythingRuns) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
  };
  // These cover three stages: the command line, the script and the output files. /proc/self/mem
  // can be opened but fails on the first read, so it reaches the read error and not the one for a
  // file that can't be opened.
  const Case cases[] = {
      {"malformed script", {"--script", "bad.txt", "--trace", "trace.jsonl"}, "bad.txt:2: "},
      {"missing script",
       {"--script", "none.txt"},
       "none.txt: cannot read the script: No such file or directory"},
      {"folder", {"--script", "folder.journal"}, "folder.journal: is a folder, not a script"},
      {"pipe", {"--script", "pipe.journal"}, "pipe.journal: is a pipe, not a script"},
      {"unreadable file",
       {"--script", "/proc/self/mem"},
       "/proc/self/mem: cannot read the script: Input/output error"},
      {"unwritable trace", {"--trace", "no/such/folder/trace.jsonl"}, "no/such/folder/trace.jsonl"},
      {"unwritable kit log",
       {"--kit-log", "no/such/folder/kit.log"},
       "no/such/folder/kit.log: cannot write the kit log"},
      {"unknown option", {"--fast"}, "usage: velmarod-sim"},
      {"stray argument", {"road.txt"}, "usage: velmarod-sim"},
      {"option without its value", {"--turns"}, "usage: velmarod-sim"},
      {"negative turns", {"--turns", "-1"}, "usage: velmarod-sim"},
      {"turns not a number", {"--turns", "10x"}, "usage: velmarod-sim"},
      {"empty file name", {"--savedata", ""}, "usage: velmarod-sim"},
      {"autopilot and a script", {"--autopilot", "--script", "bad.txt"}, "usage: velmarod-sim"},
  };
  for (const Case& c : cases) {
    WorkingDirectory folder;
    std::ofstream("bad.txt") << "183 press Space\n185 press Enter\n";
    std::filesystem::create_directory("folder.journal");
    // Opening a pipe for reading waits until someone writes to it, and nobody does here. The sim
    // has to notice the pipe beforehand, or the run would end by the time limit with status 124.
    ASSERT_EQ(mkfifo("pipe.journal", 0600), 0);
    const SimRun run = runSim(c.arguments);
    EXPECT_EQ(run.status, 2) << c.name;
    EXPECT_TRUE(has(run.errors, c.message)) << c.name << ": " << run.errors;
    EXPECT_FALSE(std::filesystem::exists("savedata")) << c.name << ": the game started";
    // Matters for the malformed script, whose row also asks for a trace: the script must be
    // refused before the trace file is created.
    EXPECT_FALSE(std::filesystem::exists("trace.jsonl")) << c.name;
  }
}

// The kit log is what a change that must leave the kit's calls alone is checked by: it must be the
// same for the same run, and writing it must not change the run.
TEST(SimKitLog, SameRunSameLogAndTheRunUnchangedByIt) {
  WorkingDirectory folder;
  std::ofstream("walk.txt") << "183 press Space\n200 press Down\n210 press Space\n";
  const std::vector<std::string> walk = {"--script", "walk.txt", "--turns", "230"};
  // Adds to a copy of the shared arguments and removes the settings file first, so that no run
  // starts from what the one before it saved.
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> arguments = walk;
    arguments.insert(arguments.end(), more.begin(), more.end());
    std::filesystem::remove("savedata");
    return runSim(arguments);
  };
  ASSERT_EQ(with({"--trace", "plain.jsonl"}).status, 0);
  ASSERT_EQ(with({"--trace", "logged.jsonl", "--kit-log", "first.log"}).status, 0);
  ASSERT_EQ(with({"--kit-log", "second.log"}).status, 0);
  // The first two runs differ only in the kit log, so equal traces show that logging leaves the
  // run alone. The third has a log but no trace, so equal logs show the same for tracing.
  EXPECT_EQ(readText("logged.jsonl"), readText("plain.jsonl"));
  const std::string log = readText("first.log");
  EXPECT_EQ(log, readText("second.log"));

  // Every call with its arguments and answer, in the order the game made them.
  const std::vector<std::string> calls = lines(log);
  ASSERT_GT(calls.size(), 2u);
  EXPECT_EQ(calls[0], R"(start 1366x768 full=0 "Velmarod" "Assets\Image\Icon.png" -> 0)");
  // The target is logged as a letter and the handle's value; -2 is the value of BackBuffer.
  EXPECT_EQ(calls[1], "setDrawTarget i-2 -> 0");
  // These calls need only appear somewhere in the log; their places are not checked, unlike the
  // first two.
  for (const char* call :
       {R"(loadImage "Assets\Image\Quendrel.png" -> i5)",
        R"(loadSound "Assets\Sound\Decide.wav" -> s0)", "setSoundVolume s0 153 -> 0",
        "playSound s0 2 -> 0", "drawText 15 1042 \"Version 2.0.0\" #f5f5f5 -> 0", "shutdown -> 0"})
    EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call;
}

}  // namespace
