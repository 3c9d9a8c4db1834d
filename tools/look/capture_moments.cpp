// Replays a journal in the real window at a given size and saves the window's picture at given
// turns, so that the same moments of the same session can be set side by side as the game's look
// changes. The turns run as fast as they are drawn; each saved picture is what the window shows
// once its turn has been presented, as a binary PPM.
// Usage: velmarod_look JOURNAL WIDTHxHEIGHT FOLDER TURN=NAME...

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/window_modes.h"
#include "platform/forwarding_kit.h"
#include "platform/sdl/sdl_kit_factory.h"
#include "replay/replay_kit.h"
#include "sdl/window_pixels.h"
#include "state/game_state.h"
#include "state/version.h"

namespace {

// The real kit without the waits: the pacer's sleeps and the blocking sounds only hold the
// picture, and the journal answers everything the game asks of the sounds.
class UnpacedKit final : public ForwardingKit {
 public:
  explicit UnpacedKit(Kit& inner) : ForwardingKit(inner) {}
  void sleepMilliseconds(int) override {}
  int playSound(SoundHandle sound, PlayMode mode) override {
    return ForwardingKit::playSound(sound,
                                    mode == PlayMode::WaitUntilEnd ? PlayMode::Background : mode);
  }
};

// The windowed screen mode of that size; -1 when the game has none.
int32_t windowedModeFor(int width, int height) {
  for (int32_t mode = 0; mode <= MaxScreenMode; ++mode) {
    const WindowMode& opened = WindowModes[mode];
    if (!opened.fullScreen && opened.width == width && opened.height == height) return mode;
  }
  return -1;
}

bool savePicture(const std::string& path) {
  int width = 0, height = 0;
  const std::vector<uint8_t> pixels = readWindowPixels(&width, &height);
  if (pixels.empty()) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  std::fprintf(file, "P6\n%d %d\n255\n", width, height);
  const bool written = std::fwrite(pixels.data(), 1, pixels.size(), file) == pixels.size();
  return std::fclose(file) == 0 && written;
}

int usage(const char* program) {
  std::fprintf(stderr, "usage: %s JOURNAL WIDTHxHEIGHT FOLDER TURN=NAME...\n", program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return usage(argv[0]);
  int width = 0, height = 0;
  if (std::sscanf(argv[2], "%dx%d", &width, &height) != 2) return usage(argv[0]);
  const int32_t screenMode = windowedModeFor(width, height);
  if (screenMode < 0) {
    std::fprintf(stderr, "%s: the game has no window of this size\n", argv[2]);
    return 2;
  }
  const std::string folder = argv[3];
  std::map<int64_t, std::string> moments;
  for (int i = 4; i < argc; ++i) {
    long long turn = 0;
    char name[128] = {};
    if (std::sscanf(argv[i], "%lld=%127s", &turn, name) != 2 || turn < 1) return usage(argv[0]);
    moments[turn] = name;
  }

  const ParsedScript journal = readScriptFile(argv[1], GameVersion, ScriptFileKind::Journal);
  if (!journal.error.empty()) {
    std::fprintf(stderr, "%s\n", journal.error.c_str());
    return 2;
  }

  // Held on the heap like the game's own: the record is large.
  auto game = std::make_unique<GameState>();
  game->settings.saveDataPath.clear();
  game->settings.saveData = journal.header->saveData;
  game->settings.saveData.screenMode = screenMode;
  SdlKitOptions options;
  // The picture read after a turn must be that turn's whole picture.
  options.presentWaitsForDrawing = true;
  options.assetsParent = findProgramPlace().assetsParent;
  std::unique_ptr<Kit> realKit = makeSdlKit(options);
  UnpacedKit unpaced(*realKit);
  ReplayKit replay(unpaced, journal, false);
  if (!startUp(*game, replay)) {
    std::fprintf(stderr, "the game did not start\n");
    return 1;
  }

  const int64_t lastTurn = moments.rbegin()->first;
  int64_t turn = 0;
  int status = 0;
  while (turn < lastTurn && continueLoop(*game, replay)) {
    runTurn(*game, replay);
    ++turn;
    const auto moment = moments.find(turn);
    if (moment == moments.end()) continue;
    const std::string path = folder + "/" + moment->second + ".ppm";
    if (!savePicture(path)) {
      std::fprintf(stderr, "%s: the window's picture could not be saved\n", path.c_str());
      status = 1;
    }
  }
  if (turn < lastTurn) {
    std::fprintf(stderr, "the session ended at turn %lld, before its last moment\n",
                 static_cast<long long>(turn));
    status = 1;
  }
  replay.shutdown();
  return status;
}
