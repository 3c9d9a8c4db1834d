// Session journals: the header and lines as written and read back, every answer the game reads
// coming back turn by turn, a whole journalled session replayed by velmarod-sim and by the game's
// own replay with the same trace, scores and settings, and the journal folder's upkeep.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/session.h"
#include "platform/headless/headless_kit.h"
#include "replay/input_script.h"
#include "replay/journal_files.h"
#include "replay/journal_kit.h"
#include "replay/replay_kit.h"
#include "sim/sim_trace.h"
#include "sim_test_support.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* Version = "2.0.0";
const std::string AssetsParent = fs::path(VELMAROD_ASSETS_DIR).parent_path().string();

ParsedScript parse(const std::string& text, const char* version = Version) {
  return parseScript(text, "run.journal", version);
}

// Screen mode 4, volume 5, the lever, and marks in the words the game does not read.
const std::vector<int> StartSettings = {1, 7, 0, 0, 4, 5, 2, 0, 0, 0, 0, 42};

JournalHeader exampleHeader() {
  JournalHeader header;
  header.version = Version;
  header.date = "2026-12-16T14:03:22+0100";
  header.pad = true;
  const std::vector<unsigned char> bytes = saveBytes(StartSettings);
  saveDataFromBytes(bytes.data(), header.saveData);
  return header;
}

TEST(JournalFormat, HeaderAndEveryKindOfLineReadBackAsWritten) {
  std::vector<ScriptEvent> events(6);
  events[0] = {5, ScriptAction::KeyDown, KeyCode::Space};
  events[1] = {5, ScriptAction::KeyUp, 0x1E};
  events[2].turn = 6;
  events[2].action = ScriptAction::PadMask;
  events[2].padMask = 0x1048;
  events[3].turn = 6;
  events[3].action = ScriptAction::Stick;
  events[3].stickX = -1000;
  events[3].stickY = 37;
  events[4].turn = 9;
  events[4].action = ScriptAction::SoundAnswers;
  events[4].soundAnswers = 0b0110;
  events[4].soundAnswerCount = 4;
  events[5].turn = 40;
  events[5].action = ScriptAction::Close;
  std::string text = journalHeaderText(exampleHeader());
  for (const ScriptEvent& event : events) {
    char line[MaxScriptLineLength];
    text.append(line, formatScriptLine(event, line));
  }
  EXPECT_NE(text.find("\n# savedata 0100000007000000000000000000000004000000050000000200"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n5 up 0x1E\n6 pad 0x1048\n6 stick -1000 37\n9 playing 0110\n"),
            std::string::npos)
      << text;

  const ParsedScript read = parse(text);
  ASSERT_EQ(read.error, "");
  ASSERT_TRUE(read.header);
  EXPECT_EQ(read.header->date, "2026-12-16T14:03:22+0100");
  EXPECT_TRUE(read.header->pad);
  unsigned char bytes[SaveDataSize];
  saveDataToBytes(read.header->saveData, bytes);
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + SaveDataSize), saveBytes(StartSettings));
  EXPECT_EQ(read.events, events);
}

TEST(JournalFormat, BadJournalsAreRefusedByFileAndLine) {
  const std::string header = journalHeaderText(exampleHeader());
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = header;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {replaced("# version 2.0.0", "# version 1.9.0"),
       "run.journal:2: a journal of velmarod '1.9.0'; this is velmarod '2.0.0', which cannot "
       "replay it"},
      // A control byte is shown, not sent to the terminal, and a NUL cannot end the message.
      {replaced("# version 2.0.0", std::string("# version 2.0.0\v\0", 17)),
       "run.journal:2: a journal of velmarod '2.0.0\\x0B\\x00'; this is velmarod '2.0.0'"},
      {replaced("# version 2.0.0", "# versio 2.0.0"), "run.journal:2: the journal's header wants"},
      {replaced("T14:03:22", "T14:03"), "run.journal:3: bad date '2026-12-16T14:03+0100'"},
      {replaced("# pad 1", "# pad 2"), "run.journal:4: bad pad '2'"},
      {replaced("# savedata 01", "# savedata 1"), "run.journal:5: bad savedata"},
      {replaced("# savedata 01", "# savedata zz"), "run.journal:5: bad savedata"},
      {header.substr(0, header.find("# pad")), "run.journal:4: the journal's header ends early"},
      // A journal cut in the middle of a line could read as another key: 0x1 for 0x1E.
      {header + "5 down 0x1", "run.journal:6: the journal is cut short"},
      {header + "5 down Space\n4 up Space\n", "run.journal:7: turn 4 is before"},
      {header + std::string(300, '1') + " close\n", "run.journal:6: a line longer than 256"},
  };
  for (const Case& c : cases) {
    const ParsedScript read = parse(c.text);
    EXPECT_EQ(read.error.rfind(c.error, 0), 0u) << c.error << "\ngave: " << read.error;
    EXPECT_TRUE(read.events.empty());
    EXPECT_FALSE(read.header);
  }
  // A date is a time there was or will be, not only its shape.
  for (const char* date :
       {"9999-99-99T99:99:99+9999", "2026-00-16T14:03:22+0100", "2026-13-16T14:03:22+0100",
        "2026-12-00T14:03:22+0100", "2026-04-31T14:03:22+0100", "2026-02-29T14:03:22+0100",
        "1900-02-29T14:03:22+0100", "2026-12-16T24:00:00+0100", "2026-12-16T14:60:22+0100",
        "2026-12-16T14:03:61+0100", "2026-12-16T14:03:22+1500", "2026-12-16T14:03:22-0160"}) {
    const ParsedScript read = parse(replaced("2026-12-16T14:03:22+0100", date));
    EXPECT_EQ(read.error, std::string("run.journal:3: bad date '") + date +
                              "' (a time such as 2026-12-16T14:03:22+0100)");
  }
  for (const char* date :
       {"2028-02-29T23:59:60-1200", "2000-02-29T00:00:00+1400", "2026-01-31T14:03:22+0545"})
    EXPECT_EQ(parse(replaced("2026-12-16T14:03:22+0100", date)).error, "") << date;
  // Without the journal's first line the same text is a plain script, comments and all.
  const ParsedScript plain = parse("# velmarod\n# version 1.0.0\n5 down Space");
  EXPECT_EQ(plain.error, "");
  EXPECT_FALSE(plain.header);
}

// Lines ended as Windows ends them, or with blanks before their ends, read as the journal that
// was written, in the game and in the sim alike; a journal cut after the CR is still cut short.
TEST(JournalFormat, WindowsLineEndsAndBlanksAtTheEndOfALineAreNoPartOfIt) {
  const std::string text =
      journalHeaderText(exampleHeader()) + "5 down Space\n7 up Space\n9 close\n";
  const ParsedScript written = parse(text);
  ASSERT_EQ(written.error, "");
  std::string windows, blanks;
  for (char c : text) {
    windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    blanks += c == '\n' ? std::string(" \t\n") : std::string(1, c);
  }
  for (const std::string& changed : {windows, blanks}) {
    const ParsedScript read = parse(changed);
    ASSERT_EQ(read.error, "");
    ASSERT_TRUE(read.header);
    EXPECT_EQ(read.header->version, Version);
    EXPECT_EQ(read.header->date, written.header->date);
    EXPECT_EQ(read.events, written.events);
  }
  EXPECT_EQ(parse(windows.substr(0, windows.size() - 1)).error,
            "run.journal:8: the journal is cut short: its last line has no end");
}

TEST(JournalFormat, AHugeFileIsRefusedWithoutReadingItWhole) {
  std::string text;
  const std::string line = "1 stick 1000 1000 # " + std::string(200, 'x') + "\n";
  while (text.size() <= MaxScriptBytes) text += line;
  const ParsedScript read = parse(text);
  EXPECT_EQ(read.error, "run.journal: the file is longer than 8 MiB");
}

// Each turn's answers to everything the game reads of the kit, as one text.
std::string readAnswers(Kit& kit, int soundQuestions) {
  std::string answers;
  for (int code = 0; code < 256; ++code)
    if (kit.keyDown(code) == 1) answers += std::to_string(code) + " ";
  int x = 0, y = 0;
  kit.padStick(&x, &y);
  answers += "pad " + std::to_string(kit.padMask()) + " stick " + std::to_string(x) + " " +
             std::to_string(y) + " playing ";
  // The game only asks whether a sound's answer is 1.
  for (int i = 0; i < soundQuestions; ++i)
    answers += kit.isSoundPlaying(SoundHandle{i}) == 1 ? "1" : "0";
  return answers;
}

TEST(JournalKit, EveryAnswerTheGameReadsComesBackTurnByTurn) {
  WorkingDirectory folder;
  const ParsedScript player = parse(
      "2 down 0x1E\n2 down Escape\n3 pad 0x1041\n3 stick 400 -1000\n3 playing 101\n"
      "5 up 0x1E\n5 stick 400 250\n6 playing 1\n7 pad 0\n7 stick 0 0\n8 up Escape\n"
      "8 playing 110\n");
  ASSERT_EQ(player.error, "");
  constexpr int Turns = 10;
  // A different number of sound questions each turn, none in some.
  auto questions = [](int turn) { return turn % 4; };

  HeadlessKit played;
  played.padCountValue = 1;
  ReplayKit playerKit(played, player, false);
  std::vector<std::string> asked;
  {
    JournalKit journal(playerKit);
    std::string why;
    ASSERT_TRUE(journal.begin(::open("session.journal", O_WRONLY | O_CREAT | O_EXCL, 0600),
                              exampleHeader(), why))
        << why;
    for (int turn = 1; turn <= Turns; ++turn) {
      ASSERT_EQ(journal.pumpMessages(), 0);
      asked.push_back(readAnswers(journal, questions(turn)));
    }
    journal.finish(Turns, false);
  }

  const ParsedScript journal = readScriptFile("session.journal", Version, ScriptFileKind::Journal);
  ASSERT_EQ(journal.error, "");
  HeadlessKit replayed;
  ReplayKit replay(replayed, journal, false);
  EXPECT_EQ(replay.padCount(), 1);  // from the header
  for (int turn = 1; turn <= Turns; ++turn) {
    ASSERT_EQ(replay.pumpMessages(), 0);
    EXPECT_EQ(readAnswers(replay, questions(turn)), asked[turn - 1]) << turn;
  }
  EXPECT_NE(replay.pumpMessages(), 0) << "the window closes where the session ended";
}

TEST(ReplayKit, LiveInputTakesOverOnceTheJournalsLastTurnHasRun) {
  const ParsedScript journal = parse(journalHeaderText(exampleHeader()) + "3 down Space\n");
  ASSERT_EQ(journal.error, "");
  HeadlessKit live;
  live.keys[KeyCode::Escape] = true;
  ReplayKit replay(live, journal, true);
  for (int turn = 1; turn <= 5; ++turn) {
    ASSERT_EQ(replay.pumpMessages(), 0);
    const bool journalled = turn <= 3;
    EXPECT_EQ(replay.replaying(), journalled) << turn;
    EXPECT_EQ(replay.keyDown(KeyCode::Escape), journalled ? 0 : 1) << turn;
    EXPECT_EQ(replay.keyDown(KeyCode::Space), turn == 3 ? 1 : 0) << turn;
  }
  live.windowClosed = true;
  EXPECT_NE(replay.pumpMessages(), 0) << "closing the window always counts";
}

// A player's session: a tutorial run left by the pause menu's "Quit the run", the volume turned up
// in the settings, then a normal run's first course driven past the marker, where the overrun
// brake stops it for a scored stop; the window closes a little later.
constexpr const char* PlayerScript =
    "183 press Space\n187 press Space\n"
    "460 press Escape\n470 press Down\n480 press Space\n"
    "663 press Space\n665 press Down\n668 press Down\n671 press Space\n"
    "697 press Down\n700 press Right\n703 press Space\n"
    "706 press Down\n709 press Space\n"
    "730 press Left\n733 press Left\n736 press Left\n739 press Left\n742 press Left\n"
    "745 press Left\n748 press Left\n751 press Left\n754 press Left\n"
    "757 press Down\n760 press Down\n763 press Down\n766 press Down\n769 press Down\n"
    "2500 close\n";
constexpr int SessionTurns = 2499;

std::vector<std::string> traceOf(const std::string& path) {
  return lines(readText(path));
}

TEST(JournalledSession, ReplaysWithTheSameTraceScoresAndSettingsInTheSimAndTheGame) {
  WorkingDirectory folder;
  writeBytes("savedata", saveBytes({1, 7, 0, 0, 3, 3, 0, 0, 0, 0, 0, 42}));
  const ParsedScript player = parse(PlayerScript);
  ASSERT_EQ(player.error, "");

  // The session, traced as the sim traces a run.
  HeadlessKit kit(AssetsParent);
  ReplayKit playerKit(kit, player, false);
  auto game = std::make_unique<GameState>();
  Trace trace;
  trace.file = std::fopen("session.jsonl", "w");
  std::string journalBeforeTheEnd;
  kit.beforeTurn = [&](HeadlessKit& k, int turn) {
    if (turn > 1) writeTurnLine(trace, turn - 1, *game, k);
    noteTurnStart(trace, *game, k);
    if (turn == SessionTurns)
      for (const fs::directory_entry& entry : fs::directory_iterator(ReplaysFolder))
        journalBeforeTheEnd = readText(entry.path());
  };
  testing::internal::CaptureStdout();
  EXPECT_EQ(playJournalledSession(playerKit, *game, ReplaysFolder), 0);
  const std::string sessionScores = testing::internal::GetCapturedStdout();
  writeTurnLine(trace, SessionTurns, *game, kit);
  std::fclose(trace.file);
  EXPECT_EQ(sessionScores, "course 1: position 0, time 0, handling 2, rules 0, total 2\n");
  const std::vector<unsigned char> sessionSettings = readBytes("savedata");
  EXPECT_EQ(sessionSettings, saveBytes({1, 7, 0, 0, 3, 4, 0, 0, 0, 0, 0, 42}));

  std::vector<fs::path> journals;
  for (const fs::directory_entry& entry : fs::directory_iterator(ReplaysFolder))
    journals.push_back(entry.path());
  ASSERT_EQ(journals.size(), 1u);
  const std::string journalPath = journals[0].string();
  EXPECT_TRUE(isJournalFileName(journals[0].filename().string())) << journalPath;
  struct stat status {};
  ASSERT_EQ(stat(journalPath.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  const std::string text = readText(journalPath);
  EXPECT_EQ(text.rfind("# velmarod journal\n# version 2.0.0\n# date ", 0), 0u) << text;
  EXPECT_NE(text.find("\n# pad 0\n# savedata 010000000700000000000000000000000300000003000000"),
            std::string::npos);
  EXPECT_NE(text.find("\n# course 1: position 0, time 0, handling 2, rules 0, total 2\n"),
            std::string::npos);
  EXPECT_NE(text.find("\n2500 close\n"), std::string::npos);
  // What a crash after the scored stop would leave.
  EXPECT_NE(
      journalBeforeTheEnd.find("\n# course 1: position 0, time 0, handling 2, rules 0, total 2\n"),
      std::string::npos)
      << journalBeforeTheEnd;
  // Only changes are written: a key's down and up, a rail-joint click's start and end, not the
  // state of each turn.
  EXPECT_LT(text.size(), 3000u) << text;

  // velmarod-sim, from the journal's settings into a file of its own.
  const SimRun sim =
      runSim({"--script", journalPath, "--trace", "sim.jsonl", "--savedata", "sim-savedata"});
  ASSERT_EQ(sim.status, 0) << sim.errors;
  EXPECT_EQ(sim.output, sessionScores);
  std::vector<std::string> simTrace = traceOf("sim.jsonl");
  ASSERT_FALSE(simTrace.empty());
  EXPECT_EQ(simTrace.back().rfind("{\"exit\":0,\"turns\":2499,", 0), 0u) << simTrace.back();
  simTrace.pop_back();
  const std::vector<std::string> sessionTrace = traceOf("session.jsonl");
  ASSERT_EQ(simTrace.size(), sessionTrace.size());
  for (size_t turn = 0; turn < simTrace.size(); ++turn)
    ASSERT_EQ(simTrace[turn], sessionTrace[turn]) << "turn " << turn + 1;
  EXPECT_EQ(readBytes("sim-savedata"), sessionSettings);

  // The game's own replay, in a folder whose settings file must not change.
  const ParsedScript journal = readScriptFile(journalPath, Version, ScriptFileKind::Journal);
  ASSERT_EQ(journal.error, "");
  fs::create_directory("elsewhere");
  fs::current_path("elsewhere");
  writeBytes("savedata", saveBytes({1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  HeadlessKit window(AssetsParent);
  auto replayed = std::make_unique<GameState>();
  testing::internal::CaptureStdout();
  EXPECT_EQ(replaySession(window, *replayed, journal), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), sessionScores);
  EXPECT_EQ(window.turnNumber(), SessionTurns);
  EXPECT_EQ(window.window.width, 1366) << "the journal's screen mode, not the file's";
  EXPECT_EQ(replayed->settings.saveData.volumeStep, 4);
  EXPECT_EQ(readBytes("savedata"), saveBytes({1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(fs::exists(ReplaysFolder)) << "a replay makes no journal";
  fs::current_path("..");
}

// A window destroyed, or a display cut off, from outside the game ends the session with its
// journal whole up to then: the window's closing and how it went, written at once, one line on
// standard error, and the settings as they were. A cut display ends the program inside the kit's
// call, so the journal must be whole when the handler returns.
TEST(JournalledSession, AWindowTakenFromOutsideLeavesTheJournalWholeAndSaysHow) {
  struct Case {
    const char* how;
    bool displayCut;
  };
  for (const Case& test :
       {Case{"the window was destroyed", false}, Case{"the display connection was lost", true}}) {
    SCOPED_TRACE(test.how);
    WorkingDirectory folder;
    const std::vector<unsigned char> settings = saveBytes({1, 7, 0, 0, 3, 3, 0, 0, 0, 0, 0, 42});
    writeBytes("savedata", settings);
    HeadlessKit kit(AssetsParent);
    auto journalPath = [] {
      for (const fs::directory_entry& entry : fs::directory_iterator(ReplaysFolder))
        return entry.path().string();
      return std::string();
    };
    auto journalText = [&] { return readText(journalPath()); };
    std::string journalAtCut;
    kit.beforeTurn = [&](HeadlessKit& k, int turn) {
      k.keys[KeyCode::Space] = turn == 183;
      if (turn != 300) return;
      if (!test.displayCut) {
        k.windowLost = test.how;
        return;
      }
      k.displayLossHandler(k.displayLossContext, test.how);
      journalAtCut = journalText();
      k.windowClosed = true;  // the headless kit's call comes back; a real one would not
    };
    auto game = std::make_unique<GameState>();
    testing::internal::CaptureStderr();
    const int status = playJournalledSession(kit, *game, ReplaysFolder);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("Velmarod: ") + test.how + "; the session ends here\n");
    const std::string tail =
        std::string("\n183 down Space\n184 up Space\n300 close\n# ") + test.how + "\n";
    const std::string text = test.displayCut ? journalAtCut : journalText();
    ASSERT_GE(text.size(), tail.size()) << text;
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    EXPECT_EQ(text, journalText()) << "nothing more is written";
    EXPECT_EQ(readScriptFile(journalPath(), Version, ScriptFileKind::Journal).error, "");
    if (!test.displayCut) {
      EXPECT_EQ(status, WindowLostStatus);
    }
    EXPECT_EQ(readBytes("savedata"), settings);
  }
}

// A session whose window closes at once, journalled into replaysFolder.
int playShortSession(const std::string& replaysFolder) {
  const ParsedScript player = parse("20 close\n");
  HeadlessKit kit(AssetsParent);
  ReplayKit playerKit(kit, player, false);
  auto game = std::make_unique<GameState>();
  return playJournalledSession(playerKit, *game, replaysFolder);
}

std::vector<std::string> journalsIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The i-th of many journals in a folder, named in 2030 a second apart.
std::string numberedJournal(const std::string& folder, int i) {
  char name[64];
  std::snprintf(name, sizeof name, "/2030-01-01_00-%02d-%02d.journal", i / 60, i % 60);
  return folder + name;
}

// Journals of a clock once set ahead, written in 2030 and named so, all later than the session.
TEST(JournalledSession, KeepsItsOwnJournalAndTheNewestOthers) {
  WorkingDirectory folder;
  fs::create_directory(ReplaysFolder);
  constexpr int Others = 102;
  constexpr std::time_t Year2030 = 1'893'456'000;
  auto name = [](int i) { return numberedJournal(ReplaysFolder, i); };
  for (int i = 0; i < Others; ++i) {
    // The 70th is left empty by a full disk; the 50th was written first, in another time zone.
    std::ofstream(name(i)) << (i == 70 ? "" : "# velmarod journal\n");
    const timespec written = {i == 50 ? Year2030 - 3600 : Year2030 + i, 0};
    const timespec times[2] = {written, written};
    ASSERT_EQ(utimensat(AT_FDCWD, name(i).c_str(), times, 0), 0);
  }

  testing::internal::CaptureStderr();
  EXPECT_EQ(playShortSession(ReplaysFolder), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  const std::vector<std::string> kept = journalsIn(ReplaysFolder);
  EXPECT_EQ(kept.size(), KeptJournals);
  std::vector<std::string> own;
  for (const std::string& journal : kept)
    if (!journal.starts_with("2030-")) own.push_back(journal);
  ASSERT_EQ(own.size(), 1u);
  const ParsedScript read =
      readScriptFile(std::string(ReplaysFolder) + "/" + own[0], Version, ScriptFileKind::Journal);
  EXPECT_EQ(read.error, "");
  EXPECT_TRUE(read.header);
  for (int gone : {70, 50, 0}) EXPECT_FALSE(fs::exists(name(gone))) << name(gone);
  EXPECT_TRUE(fs::exists(name(1)));
}

// The session played in a child process that may write files of at most bytes, as on a disk that
// fills; returns what it said on standard error, or why it could not be played.
std::string playWithFilesLimitedTo(rlim_t bytes) {
  int errors[2];
  if (pipe(errors) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    dup2(errors[1], STDERR_FILENO);
    // A write past the limit then fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit = {bytes, bytes};
    _exit(setrlimit(RLIMIT_FSIZE, &limit) == 0 && playShortSession(ReplaysFolder) == 0 ? 0 : 1);
  }
  ::close(errors[1]);
  std::string said;
  char text[4096];
  for (ssize_t count; (count = ::read(errors[0], text, sizeof text)) > 0;) said.append(text, count);
  ::close(errors[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return "the session did not play on: " + said;
  return said;
}

TEST(JournalledSession, ALinkedFolderOrAFullDiskCostsTheJournalNotTheGameAndIsSaidOnce) {
  WorkingDirectory folder;
  // A replays folder that is a link, here to a folder of journals, is neither written nor pruned.
  fs::create_directory("elsewhere");
  for (int i = 0; i < 101; ++i)
    std::ofstream(numberedJournal("elsewhere", i)) << "# velmarod journal\n";
  const std::vector<std::string> before = journalsIn("elsewhere");
  fs::create_directory_symlink("elsewhere", ReplaysFolder);
  testing::internal::CaptureStderr();
  EXPECT_EQ(playShortSession(ReplaysFolder), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Velmarod: this session is not journalled: replays is a link; journals are kept only "
            "in a folder of their own\n");
  EXPECT_EQ(journalsIn("elsewhere"), before);

  // A header cut short leaves no file to count among those kept.
  fs::remove(ReplaysFolder);
  const std::string said = playWithFilesLimitedTo(20);
  EXPECT_EQ(said.rfind("Velmarod: this session is not journalled: replays/", 0), 0u) << said;
  EXPECT_NE(said.find(": File too large\n"), std::string::npos) << said;
  EXPECT_EQ(lines(said).size(), 1u) << said;
  EXPECT_TRUE(journalsIn(ReplaysFolder).empty());
}

TEST(JournalFiles, NamesComeFromTheTimeAndOnlyJournalsArePruned) {
  std::tm time{};
  time.tm_year = 2026 - 1900;
  time.tm_mon = 11;
  time.tm_mday = 16;
  time.tm_hour = 9;
  time.tm_min = 3;
  time.tm_sec = 2;
  EXPECT_EQ(journalFileName(time, 1), "2026-12-16_09-03-02.journal");
  EXPECT_EQ(journalFileName(time, 3), "2026-12-16_09-03-02-3.journal");
  for (const char* name : {"2026-12-16_09-03-02.journal", "2026-12-16_09-03-02-9.journal"})
    EXPECT_TRUE(isJournalFileName(name)) << name;
  for (const char* name : {"2026-12-16_09-03-02.journal~", "2026-12-16_09-03-02-1.journal",
                           "2026-12-16_09-03-02-10.journal", "2026-12-16 09-03-02.journal",
                           "../2026-12-16_09-03.journal", "notes.txt", ".journal"})
    EXPECT_FALSE(isJournalFileName(name)) << name;

  WorkingDirectory folder;
  // Two sessions in one second get two files, each the player's alone.
  const std::time_t now = 1'800'000'000;
  const JournalFolder replays = openJournalFolder("replays");
  ASSERT_GE(replays.descriptor, 0) << replays.why;
  const CreatedJournal first = createJournalFile(replays, now);
  const CreatedJournal second = createJournalFile(replays, now);
  ASSERT_GE(first.file, 0) << first.why;
  ASSERT_GE(second.file, 0) << second.why;
  ::close(first.file);
  ::close(second.file);
  EXPECT_NE(first.name, second.name);
  EXPECT_EQ(fs::status("replays").permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status("replays/" + second.name).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // 103 journals by name, and things that only look like them.
  fs::remove("replays/" + first.name);
  fs::remove("replays/" + second.name);
  for (int day = 1; day <= 103; ++day) {
    time.tm_mday = 1 + day % 28;
    time.tm_mon = day / 28;
    std::ofstream(fs::path("replays") / journalFileName(time, 1));
  }
  fs::create_directory("replays/2000-01-01_00-00-00.journal");
  std::ofstream("replays/2000-01-01_00-00-01.journal.txt");
  std::ofstream("kept");
  fs::create_symlink("../kept", "replays/2000-01-01_00-00-02.journal");
  pruneJournals(replays, KeptJournals, "");
  int journalsLeft = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator("replays"))
    if (entry.is_regular_file() && !entry.is_symlink()) ++journalsLeft;
  EXPECT_EQ(journalsLeft, 100 + 1);  // and the .txt
  EXPECT_FALSE(fs::exists("replays/2026-01-02_09-03-02.journal")) << "the oldest go";
  EXPECT_FALSE(fs::exists("replays/2026-01-04_09-03-02.journal"));
  EXPECT_TRUE(fs::exists("replays/2026-01-05_09-03-02.journal"));
  EXPECT_TRUE(fs::is_directory("replays/2000-01-01_00-00-00.journal"));
  EXPECT_TRUE(fs::is_symlink("replays/2000-01-01_00-00-02.journal"));

  // Three sessions in one second: the first of them is the oldest.
  const JournalFolder oneSecond = openJournalFolder("second");
  for (int count = 1; count <= 3; ++count)
    std::ofstream(fs::path("second") / journalFileName(time, count));
  pruneJournals(oneSecond, 2, "");
  EXPECT_FALSE(fs::exists(fs::path("second") / journalFileName(time, 1)));
  EXPECT_TRUE(fs::exists(fs::path("second") / journalFileName(time, 2)));
  EXPECT_TRUE(fs::exists(fs::path("second") / journalFileName(time, 3)));
  ::close(replays.descriptor);
  ::close(oneSecond.descriptor);
}

}  // namespace
