#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/command_line.h"
#include "app/game.h"
#include "app/player_data.h"
#include "platform/sdl/sdl_kit_factory.h"

namespace {

constexpr int RefusedStatus = 2;

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = readCommandLine(argc, argv);
  switch (line.action) {
    case CommandAction::Help:
      std::fputs(usageText().c_str(), stdout);
      return 0;
    case CommandAction::Version:
      std::fputs(versionLine().c_str(), stdout);
      return 0;
    case CommandAction::Refuse:
      std::fprintf(stderr, "%s\n", line.refusal.c_str());
      return RefusedStatus;
    case CommandAction::Play:
      break;
  }

  // Held on the heap: with the world and driving groups the record outgrows a comfortable stack.
  auto game = std::make_unique<GameState>();
  // Run from its build folder the game keeps its settings in the folder it is started from, as
  // the tests and the sim expect; installed, it keeps them in the player's data folder and writes
  // nothing where it was started.
  const ProgramPlace place = findProgramPlace();
  if (place.installed) {
    const std::string folder = playerDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    std::string why;
    if (!preparePlayerDataFolder(folder, why))
      std::fprintf(stderr, "Velmarod: settings are not kept: %s\n", why.c_str());
    game->settings.saveDataPath = folder.empty() ? "" : folder + "/" + SaveDataFile;
  }
  SdlKitOptions options;
  options.assetsParent = place.assetsParent;
  std::unique_ptr<Kit> kit = makeSdlKit(options);
  return runGame(*kit, *game);
}
