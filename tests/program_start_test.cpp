// What the real program decides before the game starts: its command line, where it finds its
// assets, and where an installed game keeps the player's settings.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "app/command_line.h"
#include "app/player_data.h"
#include "platform/asset_path.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Runs the start-up helpers as plain functions of their arguments: argument lists go to
// readCommandLine, environment values to playerDataFolder and a program folder to programPlaceFor.
// The path from playerDataFolder is handed on to preparePlayerDataFolder, which makes the folders
// on disk and explains a failure through a string. Tests that touch the disk build their own tree
// inside a WorkingDirectory. ownersAccess takes the place of the system's access check, so that a
// permission refusal can be met even when the tests run as root.
TEST(CommandLine, OnlyHelpAndVersionAreTakenAndAnythingElseIsRefusedInOneLine) {
  struct Case {
    std::vector<const char*> args;
    CommandAction action;
  };
  const Case cases[] = {
      {{"velmarod"}, CommandAction::Play},
      {{"velmarod", "--help"}, CommandAction::Help},
      {{"velmarod", "--version"}, CommandAction::Version},
      {{"velmarod", "--fullscreen"}, CommandAction::Refuse},
      {{"velmarod", "savedata"}, CommandAction::Refuse},
      {{"velmarod", "--help", "--version"}, CommandAction::Refuse},
      {{"velmarod", ""}, CommandAction::Refuse},
      {{"velmarod", "--replay", "replays/a.journal"}, CommandAction::Replay},
      {{"velmarod", "--replay"}, CommandAction::Refuse},
      {{"velmarod", "--replay", ""}, CommandAction::Refuse},
      {{"velmarod", "--replay", "a", "b"}, CommandAction::Refuse},
  };
  for (const Case& c : cases) {
    const CommandLine line = readCommandLine(static_cast<int>(c.args.size()), c.args.data());
    EXPECT_EQ(line.action, c.action) << c.args.size();
    EXPECT_EQ(line.refusal.empty(), c.action != CommandAction::Refuse);
    EXPECT_EQ(line.refusal.find('\n'), std::string::npos);
    // For a replay the path is the last argument, as in replays/a.journal. The refused forms leave
    // it empty, so "--replay a b" does not hand on half of what was typed.
    EXPECT_EQ(line.replayPath, c.action == CommandAction::Replay ? c.args.back() : "");
  }
  // The refusal names what is wrong with what was typed.
  const struct {
    std::vector<const char*> args;
    const char* refusal;
  } refusals[] = {
      {{"velmarod", "--replay", "a", "b"}, "--replay takes one journal FILE"},
      {{"velmarod", "--replay"}, "--replay takes one journal FILE"},
      {{"velmarod", "--help", "--version"}, "--help takes no argument"},
      {{"velmarod", "--fullscreen"}, "unknown option --fullscreen"},
  };
  for (const auto& c : refusals)
    EXPECT_EQ(readCommandLine(static_cast<int>(c.args.size()), c.args.data()).refusal,
              std::string("velmarod: ") + c.refusal + " (try velmarod --help)");
  EXPECT_EQ(versionLine(), "velmarod 2.0.0\n");
  EXPECT_NE(usageText().find("Usage: velmarod [--replay FILE | --help | --version]"),
            std::string::npos);
}

TEST(PlayerDataFolder, FollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    const char* folder;
  };
  // An XDG value that is unset, empty or relative gives way to HOME with .local/share added. When
  // HOME is unset or relative too, the answer is an empty string, which preparePlayerDataFolder
  // refuses in the next test.
  const Case cases[] = {
      {"/data", "/home/p", "/data/velmarod"},
      {nullptr, "/home/p", "/home/p/.local/share/velmarod"},
      {"", "/home/p", "/home/p/.local/share/velmarod"},
      {"relative/data", "/home/p", "/home/p/.local/share/velmarod"},
      {nullptr, nullptr, ""},
      {nullptr, "not/absolute", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(playerDataFolder(c.xdgDataHome, c.home), c.folder)
        << (c.xdgDataHome ? c.xdgDataHome : "unset") << " " << (c.home ? c.home : "unset");
}

mode_t modeOf(const fs::path& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky, so
  // a folder can be compared with plain 0700.
  return status.st_mode & 07777;
}

TEST(PlayerDataFolder, MadeWithItsMissingParentsPrivateToThePlayer) {
  WorkingDirectory folder;
  const fs::path home = folder.path() / "home";
  // Only home is made here. The three folders below it are left to preparePlayerDataFolder, so the
  // modes checked in the loop are its doing.
  fs::create_directory(home);
  const std::string data = playerDataFolder(nullptr, home.c_str());
  std::string why;
  ASSERT_TRUE(preparePlayerDataFolder(data, why)) << why;
  for (const fs::path& made : {home / ".local", home / ".local/share", fs::path(data)})
    EXPECT_EQ(modeOf(made), 0700u) << made;
  EXPECT_TRUE(preparePlayerDataFolder(data, why)) << "an existing folder is kept";

  // A file where the folder should be is reported, not played through silently.
  const fs::path blocked = folder.path() / "blocked";
  std::ofstream(blocked) << "x";
  EXPECT_FALSE(preparePlayerDataFolder((blocked / "velmarod").string(), why));
  EXPECT_NE(why.find("blocked"), std::string::npos) << why;
  EXPECT_FALSE(preparePlayerDataFolder("", why));
}

// access as it answers a player who is not root, by the owner's bits: R_OK, W_OK and X_OK are the
// owner's r, w and x shifted down.
int ownersAccess(const char* path, int mode) {
  struct stat status {};
  if (stat(path, &status) != 0) return -1;
  // The request passes when no asked bit is missing from the owner's bits. For a folder of mode
  // 0500, W_OK | X_OK is 3 and 3 & ~5 leaves 2, the missing write bit, so the call fails with
  // EACCES.
  if ((mode & ~static_cast<int>((status.st_mode >> 6) & 7)) == 0) return 0;
  errno = EACCES;
  return -1;
}

TEST(PlayerDataFolder, AFolderThePlayerCannotWriteIntoIsReported) {
  WorkingDirectory folder;
  const std::string data = (folder.path() / "velmarod").string();
  fs::create_directory(data);
  // Both write and search permission are needed: 0500 lacks the first and 0600 the second. Read
  // permission is not, so 0300 is accepted.
  const std::pair<mode_t, bool> cases[] = {
      {0700, true}, {0500, false}, {0600, false}, {0300, true}};
  for (const auto& [mode, kept] : cases) {
    chmod(data.c_str(), mode);
    std::string why;
    EXPECT_EQ(preparePlayerDataFolder(data, why, ownersAccess), kept) << std::oct << mode;
    // The reason is the folder's path followed by the system's text for the errno that
    // ownersAccess set; on success it stays empty.
    EXPECT_EQ(why, kept ? "" : data + ": Permission denied");
  }
}

TEST(ProgramPlace, AssetsBesideTheProgramOrWhereAnInstallPutsThem) {
  WorkingDirectory folder;
  const fs::path root = folder.path();
  fs::create_directories(root / "build/Assets");
  fs::create_directories(root / "usr/games");
  fs::create_directories(root / "usr/share/games/velmarod/Assets");
  fs::create_directories(root / "elsewhere");

  const ProgramPlace build = programPlaceFor((root / "build").string() + "/");
  EXPECT_FALSE(build.installed);
  EXPECT_EQ(build.assetsParent, (root / "build").string() + "/");

  const ProgramPlace installed = programPlaceFor((root / "usr/games").string() + "/");
  EXPECT_TRUE(installed.installed);
  EXPECT_EQ(installed.assetsParent, (root / "usr/share/games/velmarod").string() + "/");

  // With no Assets in either place the program's own folder is still the answer, and the program
  // does not count as installed.
  const ProgramPlace lost = programPlaceFor((root / "elsewhere").string() + "/");
  EXPECT_FALSE(lost.installed);
  EXPECT_EQ(lost.assetsParent, (root / "elsewhere").string() + "/");
}

}  // namespace
