// Reading a journal or a script from its file, as the game's --replay and velmarod-sim both do:
// only a plain file is read, anything else is refused in one line before anything runs, and a
// journal is told from a plain script by the same rule in both.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "replay/input_script.h"
#include "sim_test_support.h"
#include "test_support.h"

namespace {

constexpr const char* Version = "2.0.0";

TEST(ScriptFile, AnythingButAPlainFileIsRefusedAsTheKindAskedFor) {
  WorkingDirectory folder;
  std::filesystem::create_directory("folder.journal");
  ASSERT_EQ(mkfifo("pipe.journal", 0600), 0);
  struct Case {
    std::string path;
    std::string what;  // after "PATH: ", with "NOUN" for journal or script
  };
  const Case cases[] = {
      {"folder.journal", "is a folder, not a NOUN"},
      // Read without a writer, a pipe would wait for ever.
      {"pipe.journal", "is a pipe, not a NOUN"},
      {"/dev/null", "is a device, not a NOUN"},
      // A plain file that cannot be read.
      {"/proc/self/mem", "cannot read the NOUN: Input/output error"},
      {"none.journal", "cannot read the NOUN: No such file or directory"},
  };
  for (const Case& c : cases) {
    for (ScriptFileKind kind : {ScriptFileKind::Journal, ScriptFileKind::JournalOrScript}) {
      std::string what = c.what;
      what.replace(what.find("NOUN"), 4, kind == ScriptFileKind::Journal ? "journal" : "script");
      const ParsedScript read = readScriptFile(c.path, Version, kind);
      EXPECT_EQ(read.error, c.path + ": " + what);
      EXPECT_TRUE(read.events.empty());
      EXPECT_FALSE(read.header);
    }
  }
}

JournalHeader leverHeader() {
  JournalHeader header;
  header.version = Version;
  header.date = "2026-12-16T14:03:22+0100";
  header.pad = true;
  const std::vector<unsigned char> bytes = saveBytes({1, 0, 0, 0, 3, 3, 2, 0, 0, 0, 0, 0});
  saveDataFromBytes(bytes.data(), header.saveData);
  return header;
}

std::string withWindowsLineEnds(const std::string& text) {
  std::string windows;
  for (char c : text) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return windows;
}

// Before the game replays a journal or the sim plays it, both read it with the same rule: a
// journal with Windows line ends is the same journal, and a plain script is a journal to neither.
TEST(ScriptFile, AJournalIsAJournalToTheGameAndTheSimAlike) {
  WorkingDirectory folder;
  const std::string journal = journalHeaderText(leverHeader()) + "183 press Space\n";
  std::ofstream("unix.journal") << journal;
  std::ofstream("windows.journal") << withWindowsLineEnds(journal);
  std::ofstream("plain.txt") << "183 press Space\n";

  const ParsedScript unix = readScriptFile("unix.journal", Version, ScriptFileKind::Journal);
  ASSERT_EQ(unix.error, "");
  const ParsedScript windows = readScriptFile("windows.journal", Version, ScriptFileKind::Journal);
  ASSERT_EQ(windows.error, "");
  ASSERT_TRUE(windows.header);
  EXPECT_EQ(windows.events, unix.events);
  EXPECT_EQ(readScriptFile("plain.txt", Version, ScriptFileKind::Journal).error,
            "plain.txt:1: not a journal of velmarod (its first line is not '# velmarod journal')");
  const ParsedScript plain = readScriptFile("plain.txt", Version, ScriptFileKind::JournalOrScript);
  EXPECT_EQ(plain.error, "");
  EXPECT_FALSE(plain.header);

  // The sim plays either journal from its header's settings (the lever, kept with a pad) and leaves
  // no settings file behind.
  std::vector<std::string> traces;
  for (const char* path : {"unix.journal", "windows.journal"}) {
    const SimRun run = runSim({"--script", path, "--turns", "3", "--trace", "-"});
    ASSERT_EQ(run.status, 0) << path << ": " << run.errors;
    EXPECT_TRUE(has(run.output, "\"controlType\":2}")) << path;
    EXPECT_FALSE(std::filesystem::exists("savedata")) << path;
    traces.push_back(run.output);
  }
  EXPECT_EQ(traces[0], traces[1]);
}

}  // namespace
