#include "state/save_data.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>

#include "test_support.h"

namespace {

const std::vector<unsigned char> DefaultBytes = saveBytes({1, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0});
const std::vector<unsigned char> SavedBytes = saveBytes({1, 0, 0, 0, 1, 3, 0, 0, 0, 0, 0, 0});

// The record's twelve words as they lie in memory, unread ones included.
std::vector<int> wordsOf(const SaveData& data) {
  std::vector<int> words(12);
  std::memcpy(words.data(), &data, sizeof data);
  return words;
}

// Bytes that name their place, so that a byte landing in the wrong word shows.
std::vector<unsigned char> countingBytes(size_t size) {
  std::vector<unsigned char> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(0x80 + i % 0x70);
  return bytes;
}

std::vector<unsigned char> randomBytes(size_t size) {
  std::mt19937 random(20261215);
  std::vector<unsigned char> bytes(size);
  for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(random());
  return bytes;
}

// Whatever a file holds, its leading bytes (at most 48) replace the defaults' and no value is
// corrected; loading never writes to the file.
TEST(SaveData, EveryFileSizeAndValueIsReadAsItLies) {
  const int Big = 2147483647;
  const std::pair<const char*, std::vector<unsigned char>> cases[] = {
      {"empty", {}},
      {"1 byte", countingBytes(1)},
      {"16 bytes: no setting", countingBytes(16)},
      {"18 bytes: half a word", countingBytes(18)},
      {"47 bytes", countingBytes(47)},
      {"48 bytes", countingBytes(48)},
      {"49 bytes", countingBytes(49)},
      {"4096 bytes", countingBytes(4096)},
      {"random bytes", randomBytes(48)},
      {"every setting too small", saveBytes({1, 0, 0, 0, -1, -1, -1, 0, 0, 0, 0, 0})},
      {"every setting one too large", saveBytes({1, 0, 0, 0, 5, 6, 3, 0, 0, 0, 0, 0})},
      {"every word at its extreme",
       saveBytes({-Big - 1, Big, -Big - 1, Big, Big, -Big - 1, Big, -Big - 1, Big, 0, -1, Big})},
  };
  for (const auto& [name, file] : cases) {
    SCOPED_TRACE(name);
    WorkingDirectory folder;
    writeBytes("savedata", file);
    std::vector<unsigned char> expected = DefaultBytes;
    std::copy_n(file.begin(), std::min<size_t>(file.size(), SaveDataSize), expected.begin());
    SaveData data;
    loadOrCreate(data);
    EXPECT_EQ(saveBytes(wordsOf(data)), expected);
    EXPECT_EQ(readBytes("savedata"), file) << "the file is never repaired";
  }
}

TEST(SaveData, SaveWritesTheRecordWholeKeepingUnreadWords) {
  WorkingDirectory folder;
  std::vector<int> words = {42, -1, 2, 3, 0, 5, 2, 10, 11, 12, 13, 14};
  writeBytes("savedata", saveBytes(words));
  SaveData data;
  loadOrCreate(data);
  data.screenMode = 4;
  ASSERT_TRUE(save(data));
  words[4] = 4;
  EXPECT_EQ(readBytes("savedata"), saveBytes(words));
}

// A test folder with a known umask, made removable again before it is removed.
class SaveFolder : public WorkingDirectory {
 public:
  SaveFolder() : previousMask_(umask(022)) {}
  ~SaveFolder() {
    chmod(path().c_str(), 0700);
    umask(previousMask_);
  }

 private:
  mode_t previousMask_;
};

void makeFile(const char* path, const std::vector<unsigned char>& bytes, mode_t mode) {
  writeBytes(path, bytes);
  chmod(path, mode);
}

// The test's own null device where it may make one, so that a fault cannot replace the machine's
// /dev/null; a player who cannot make one cannot replace /dev/null either.
void makeNullDevice() {
  if (mknod("null", S_IFCHR | 0666, makedev(1, 3)) != 0)
    std::filesystem::create_symlink("/dev/null", "null");
}

std::string kindOf(const struct stat& status) {
  if (S_ISREG(status.st_mode)) return "file";
  if (S_ISDIR(status.st_mode)) return "folder";
  if (S_ISFIFO(status.st_mode)) return "pipe";
  if (S_ISCHR(status.st_mode)) return "device";
  return "something else";
}

// A folder entry in words: what it is and, for a file, its mode, owner, count of names and bytes.
// Pipes and devices are never opened.
std::string describe(const std::filesystem::path& path) {
  struct stat status {};
  lstat(path.c_str(), &status);
  if (S_ISLNK(status.st_mode)) {
    const std::string link = "link to " + std::filesystem::read_symlink(path).string() + ": ";
    return link + (stat(path.c_str(), &status) == 0 ? kindOf(status) : "nothing");
  }
  if (!S_ISREG(status.st_mode)) return kindOf(status);
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", status.st_mode & 07777);
  std::string description = "file " + std::string(mode);
  if (status.st_uid != geteuid()) description += " of user " + std::to_string(status.st_uid);
  if (status.st_nlink > 1) description += " (" + std::to_string(status.st_nlink) + " names)";
  const std::vector<unsigned char> bytes = readBytes(path);
  if (bytes == DefaultBytes) return description + " [defaults]";
  if (bytes == SavedBytes) return description + " [saved]";
  return description + " [" + std::to_string(bytes.size()) + " bytes]";
}

std::map<std::string, std::string> describeFolder() {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
    entries[entry.path().lexically_relative(".").string()] = describe(entry.path());
  return entries;
}

ino_t fileNumber(const char* path) {
  struct stat status {};
  stat(path, &status);
  return status.st_ino;
}

// Root may write anywhere, so a step that must meet a player's permissions runs in a child that
// has become the unprivileged user nobody. Empty when that cannot be arranged.
std::optional<bool> asPlayer(const std::function<bool()>& step) {
  if (geteuid() != 0) return step();
  constexpr id_t Nobody = 65534;
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0) _exit(2);
    _exit(step() ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) == 2)
    return std::nullopt;
  return WEXITSTATUS(status) == 0;
}

std::optional<bool> saveAsPlayer(const SaveData& data) {
  return asPlayer([&] { return save(data); });
}

// The settings files a player may have set up, each laid out in the test's folder.
void ordinaryFile() {
  makeFile("savedata", DefaultBytes, 0644);
}
void ownerOnlyFile() {
  makeFile("savedata", DefaultBytes, 0600);
}
void longerFile() {
  makeFile("savedata", saveBytes({1, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0, 7}), 0644);
}
void readOnlyFile() {
  makeFile("savedata", DefaultBytes, 0444);
}
void namedPipe() {
  mkfifo("savedata", 0644);
}
void folderNamedSavedata() {
  std::filesystem::create_directory("savedata");
}
void noFile() {}

// A folder the player cannot write to, without a file.
void closedFolder() {
  chmod(".", 0555);
}

void linkLoop() {
  std::filesystem::create_symlink("savedata", "savedata");
}

void linkIntoALoop() {
  std::filesystem::create_symlink("a", "savedata");
  std::filesystem::create_symlink("b", "a");
  std::filesystem::create_symlink("a", "b");
}

void readOnlySavedFile() {
  makeFile("savedata", SavedBytes, 0444);
}

void linkToSavedFileElsewhere() {
  makeFile("kept/settings", SavedBytes, 0644);
  std::filesystem::create_symlink("kept/settings", "savedata");
}

// As root the file becomes nobody's; a player cannot give a file away, so it stays theirs.
void anotherUsersFile() {
  ordinaryFile();
  const bool givenAway = chown("savedata", 65534, 65534) == 0;
  EXPECT_EQ(givenAway, geteuid() == 0);
}

void linkToFileElsewhere() {
  makeFile("kept/settings", DefaultBytes, 0644);
  std::filesystem::create_symlink("kept/settings", "savedata");
}

void linkToMissingFile() {
  std::filesystem::create_directory("kept");
  std::filesystem::create_symlink("kept/settings", "savedata");
}

void fileWithSecondName() {
  ordinaryFile();
  std::filesystem::create_hard_link("savedata", "second");
}

void linkToDevice() {
  makeNullDevice();
  std::filesystem::create_symlink("null", "savedata");
}

void temporaryNameTakenByALink() {
  ordinaryFile();
  makeFile("elsewhere", DefaultBytes, 0644);
  std::filesystem::create_symlink("elsewhere", "savedata.new");
}

// A folder the player cannot write to, holding a file they can.
void fileInAClosedFolder() {
  makeFile("savedata", DefaultBytes, 0666);
  chmod(".", 0555);
}

enum class Outcome { Replaced, WrittenInPlace, NotWritten };

// Whatever the save meets, the folder afterwards differs from before only in the bytes of the
// files it wrote: no kind, mode, owner, link or name changes, and nothing left over. A settings
// file that is a link stays a link: the file it leads to is replaced whole, beside itself, so a
// player who keeps the file elsewhere keeps it there. A link that leads nowhere for ever is left
// alone.
TEST(SaveData, SaveChangesOnlyTheRecordAndKeepsWhatThePlayerSetUp) {
  struct Case {
    const char* name;
    void (*lay)();
    Outcome outcome;
    std::vector<std::string> written;  // the files that then hold the record
    bool asPlayer = false;  // saved with a player's permissions even when the tests run as root
  };
  const Case cases[] = {
      {"ordinary file", ordinaryFile, Outcome::Replaced, {"savedata"}},
      {"owner-only file", ownerOnlyFile, Outcome::Replaced, {"savedata"}},
      {"another user's file", anotherUsersFile, Outcome::Replaced, {"savedata"}},
      {"longer file", longerFile, Outcome::Replaced, {"savedata"}},
      {"link to a file elsewhere", linkToFileElsewhere, Outcome::Replaced, {"kept/settings"}},
      {"second name", fileWithSecondName, Outcome::WrittenInPlace, {"savedata", "second"}},
      {"link to a device", linkToDevice, Outcome::WrittenInPlace, {}},
      {"savedata.new a link", temporaryNameTakenByALink, Outcome::WrittenInPlace, {"savedata"}},
      {"closed folder", fileInAClosedFolder, Outcome::WrittenInPlace, {"savedata"}, true},
      {"read-only file", readOnlyFile, Outcome::NotWritten, {}, true},
      {"no file in a closed folder", closedFolder, Outcome::NotWritten, {}, true},
      {"link to itself", linkLoop, Outcome::NotWritten, {}},
      {"link into a loop", linkIntoALoop, Outcome::NotWritten, {}},
      {"named pipe nobody reads", namedPipe, Outcome::NotWritten, {}},
      {"folder", folderNamedSavedata, Outcome::NotWritten, {}},
  };
  SaveData data;
  data.screenMode = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveFolder folder;
    c.lay();
    std::map<std::string, std::string> expected = describeFolder();
    for (const std::string& name : c.written)
      expected[name] = expected[name].substr(0, expected[name].rfind('[')) + "[saved]";
    const ino_t before = fileNumber("savedata");
    const std::optional<bool> saved = c.asPlayer ? saveAsPlayer(data) : save(data);
    if (!saved) GTEST_SKIP() << "a save cannot be run without root's permissions here";
    EXPECT_EQ(*saved, c.outcome != Outcome::NotWritten);
    EXPECT_EQ(fileNumber("savedata") != before, c.outcome == Outcome::Replaced);
    EXPECT_EQ(describeFolder(), expected);
  }
}

TEST(SaveData, StartUpNeverWaitsAndCreatesOnlyAMissingFile) {
  struct Case {
    const char* name;
    void (*lay)();
    std::map<std::string, std::string> changes;  // the folder's entries that start-up changes
    int32_t screenMode = 3;                      // as read
    bool asPlayer = false;  // loaded with a player's permissions even when the tests run as root
  };
  const Case cases[] = {
      {"read-only file", readOnlySavedFile, {}, 1},
      {"link to a file elsewhere", linkToSavedFileElsewhere, {}, 1},
      {"no file in a closed folder", closedFolder, {}, 3, true},
      {"link to itself", linkLoop, {}},
      {"link into a loop", linkIntoALoop, {}},
      {"no file", noFile, {{"savedata", "file 0600 [defaults]"}}},
      {"link to a missing file",
       linkToMissingFile,
       {{"kept/settings", "file 0600 [defaults]"}, {"savedata", "link to kept/settings: file"}}},
      {"named pipe nobody writes", namedPipe, {}},
      {"link to a device", linkToDevice, {}},
      {"folder", folderNamedSavedata, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveFolder folder;
    c.lay();
    std::map<std::string, std::string> expected = describeFolder();
    for (const auto& [name, description] : c.changes) expected[name] = description;
    auto load = [&] {
      SaveData data;
      data.volumeStep = 5;
      data.controlType = ControlType::Lever;
      loadOrCreate(data);
      return data.screenMode == c.screenMode && data.volumeStep == 3 &&
             data.controlType == ControlType::Keyboard;
    };
    const std::optional<bool> loaded = c.asPlayer ? asPlayer(load) : load();
    if (!loaded) GTEST_SKIP() << "a start cannot be run without root's permissions here";
    EXPECT_TRUE(*loaded) << "settings other than the file's";
    EXPECT_EQ(describeFolder(), expected);
  }
}

TEST(SaveData, MasterVolumeOfEveryStepAndOfDamagedOnes) {
  const std::pair<int32_t, int> cases[] = {{0, 0},  {1, 51},  {3, 153},         {5, 255},
                                           {-7, 0}, {6, 255}, {2147483647, 255}};
  for (auto [step, volume] : cases) {
    SaveData data;
    data.volumeStep = step;
    EXPECT_EQ(masterVolume(data), volume) << step;
  }
}

}  // namespace
