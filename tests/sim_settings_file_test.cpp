// The whole game, through velmarod-sim, started on damaged or unusual settings files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "sim_test_support.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Title, menu, down to the settings, the volume row, one step up, confirm at turn 223; the menu
// again by turn 230.
constexpr const char* SettingsRoad =
    "183 press Space\n"
    "185 press Down\n"
    "188 press Down\n"
    "191 press Space\n"
    "217 press Down\n"
    "220 press Right\n"
    "223 press Space\n";
constexpr int TurnBeforeConfirm = 222;
constexpr int RoadTurns = 230;

const std::vector<int> DefaultWords = {1, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0};
// Valid settings among unread words that another copy of the game may have written.
const std::vector<unsigned char> PlayerFile = saveBytes({5, 7, 8, 9, 2, 1, 0, 10, 11, 12, 13, 14});

std::vector<unsigned char> randomBytes(size_t size) {
  std::mt19937 random(48);
  std::vector<unsigned char> bytes(size);
  for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(random());
  return bytes;
}

std::vector<unsigned char> prefix(const std::vector<unsigned char>& bytes, size_t size) {
  return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)};
}

std::vector<unsigned char> withTail(std::vector<unsigned char> bytes, size_t size) {
  const std::vector<unsigned char> tail = randomBytes(size - bytes.size());
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

// The record that the confirm writes: what start-up read, one volume step up where the step
// was below the top, and the keyboard, as start-up found no pad.
std::vector<unsigned char> confirmedRecord(const std::vector<unsigned char>& file) {
  std::vector<unsigned char> record = saveBytes(DefaultWords);
  std::copy_n(file.begin(), std::min<size_t>(file.size(), 48), record.begin());
  int32_t volume = 0;
  std::memcpy(&volume, &record[20], 4);
  if (volume < 5) ++volume;
  std::memcpy(&record[20], &volume, 4);
  std::fill_n(&record[24], 4, 0);
  return record;
}

std::string kindOf(const fs::path& path) {
  if (fs::is_symlink(path)) return "link to " + fs::read_symlink(path).string();
  if (fs::is_directory(path)) return "folder";
  return "file";
}

// Each run goes through the title and the menu to the settings screen, with the settings that
// start-up could read and no others; nothing touches the file before the confirm, and the confirm
// writes one whole 48-byte record where the file can be written, keeping the words the game does
// not read. A link stays a link and its file takes the record.
TEST(SimSettingsFile, DamagedOrUnusualFilesStartTheGameAndOnlyTheConfirmWrites) {
  struct Case {
    const char* name;
    std::vector<unsigned char> file;  // written to the file the settings name leads to
    const char* kind;                 // "file", "folder", "link", "loop" or "missing"
  };
  const Case cases[] = {
      {"missing", {}, "missing"},
      {"empty", {}, "file"},
      {"1 byte", prefix(PlayerFile, 1), "file"},
      {"16 bytes", prefix(PlayerFile, 16), "file"},
      {"47 bytes", prefix(PlayerFile, 47), "file"},
      {"48 bytes", PlayerFile, "file"},
      {"49 bytes", withTail(PlayerFile, 49), "file"},
      {"4096 bytes", withTail(PlayerFile, 4096), "file"},
      {"random bytes", randomBytes(48), "file"},
      {"every setting out of range", saveBytes({1, 0, 0, 0, 5, 6, 3, 0, 0, 0, 0, 0}), "file"},
      {"settings below their ranges", saveBytes({1, 0, 0, 0, -1, -9, -1, 0, 0, 0, 0, 0}), "file"},
      {"folder named savedata", {}, "folder"},
      {"link to a file elsewhere", PlayerFile, "link"},
      {"link to itself", {}, "loop"},
  };
  for (const Case& c : cases) {
    for (int turns : {TurnBeforeConfirm, RoadTurns}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(turns) + " turns");
      WorkingDirectory folder;
      std::ofstream("road.txt") << SettingsRoad;
      const std::string kind = c.kind;
      if (kind == "file") writeBytes("savedata", c.file);
      if (kind == "folder") fs::create_directory("savedata");
      if (kind == "link") {
        writeBytes("kept/settings", c.file);
        fs::create_symlink("kept/settings", "savedata");
      }
      if (kind == "loop") fs::create_symlink("savedata", "savedata");

      const SimRun run = runSim({"--script", "road.txt", "--turns", std::to_string(turns)});
      ASSERT_EQ(run.status, 0) << run.errors;
      EXPECT_EQ(run.errors, "");

      const bool confirmed = turns == RoadTurns;
      if (kind == "file" || kind == "missing") {
        EXPECT_EQ(kindOf("savedata"), "file");
        const std::vector<unsigned char> expected =
            confirmed ? confirmedRecord(c.file)
                      : (kind == "missing" ? saveBytes(DefaultWords) : c.file);
        EXPECT_EQ(readBytes("savedata"), expected);
      } else if (kind == "link") {
        EXPECT_EQ(kindOf("savedata"), "link to kept/settings");
        EXPECT_EQ(readBytes("kept/settings"), confirmed ? confirmedRecord(c.file) : c.file);
      } else if (kind == "folder") {
        EXPECT_EQ(kindOf("savedata"), "folder");
        EXPECT_TRUE(fs::is_empty("savedata"));
      } else {
        EXPECT_EQ(kindOf("savedata"), "link to savedata");
      }
      // Nothing else is ever left beside the settings.
      std::vector<std::string> names;
      for (const auto& entry : fs::directory_iterator("."))
        names.push_back(entry.path().filename());
      std::sort(names.begin(), names.end());
      const std::vector<std::string> expectedNames =
          kind == "link" ? std::vector<std::string>{"kept", "road.txt", "savedata"}
                         : std::vector<std::string>{"road.txt", "savedata"};
      EXPECT_EQ(names, expectedNames);
    }
  }
}

}  // namespace
