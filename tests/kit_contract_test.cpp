#include "kit_contract.h"

#include <stdlib.h>

#include "platform/headless/headless_kit.h"

namespace {

std::filesystem::path makeTemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velmarod-XXXXXX").string();
  return mkdtemp(pattern.data());
}

// The headless kit, new for every case, with its Assets in a folder of its own.
class HeadlessSide {
 public:
  static void startSuite() {}
  static void endSuite() {}

  HeadlessSide() {
    WindowSettings settings;
    settings.width = kit_contract::WindowWidth;
    settings.height = kit_contract::WindowHeight;
    kit_.start(settings);
  }
  ~HeadlessSide() { std::filesystem::remove_all(parent_); }

  HeadlessKit& kit() { return kit_; }
  const std::filesystem::path& assetsParent() const { return parent_; }
  // The headless kit draws nothing: the area it records with a draw is the area it reaches.
  DrawArea areaDrawn() {
    kit_.drawBox(-1000, -1000, 10000, 10000, makeColour(255, 255, 255), true);
    return kit_.currentTurn().draws.back().area;
  }

 private:
  std::filesystem::path parent_ = makeTemporaryFolder();
  HeadlessKit kit_{parent_.string()};
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Headless, KitContract, HeadlessSide);
