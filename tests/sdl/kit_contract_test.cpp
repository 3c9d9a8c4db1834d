/*
 * Runs the shared KitContract suite against the SDL kit by passing SdlSide as its type. One kit
 * and window are started for the whole suite and kept in static members, and each SdlSide object
 * puts the drawing state back to a known start. Drawing is judged by reading the window's pixels
 * back through OpenGL.
 */
#include "../kit_contract.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "platform/sdl/sdl_kit.h"
#include "start_kit.h"

namespace {

// One SDL kit for all the cases, silent, with its Assets beside the test program.
class SdlSide {
 public:
  static void startSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    shared_ = new SdlKit;
    WindowSettings settings;
    settings.width = kit_contract::WindowWidth;
    settings.height = kit_contract::WindowHeight;
    settings.caption = "kit contract";
    // Only recorded here; the constructor reports a failed start in the cases themselves.
    started_ = startKitForTest(*shared_, settings) == 0;
    char* base = SDL_GetBasePath();
    parent_ = base;
    SDL_free(base);
    // Noted before any fixture is written, so that endSuite removes Assets only if it was not
    // there at the start.
    createdAssets_ = !std::filesystem::exists(parent_ / "Assets");
  }
  static void endSuite() {
    shared_->shutdown();
    delete shared_;
    shared_ = nullptr;
    unsetenv("SDL_AUDIODRIVER");
    kit_contract::removeFixtures(parent_);
    if (createdAssets_) std::filesystem::remove_all(parent_ / "Assets");
  }

  SdlSide() {
    EXPECT_TRUE(started_) << "the kit did not start";
    shared_->setDrawTarget(BackBuffer);
    shared_->setBlendMode(BlendMode::None, 255);
  }

  SdlKit& kit() { return *shared_; }
  const std::filesystem::path& assetsParent() const { return parent_; }
  // The bounds of what a white box over everything leaves on the cleared back buffer.
  DrawArea areaDrawn() {
    shared_->clearDrawTarget();
    // The box is far larger than the window, so only the kit's draw area can limit what turns
    // white.
    shared_->drawBox(-1000, -1000, 10000, 10000, makeColour(255, 255, 255), true);
    shared_->finishDrawing();
    using kit_contract::WindowHeight, kit_contract::WindowWidth;
    std::vector<unsigned char> rgba(size_t{WindowWidth} * WindowHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WindowWidth, WindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Starts inside out, so the first white pixel sets all four sides; with none it stays that
    // way. The far sides are exclusive: one pixel at (3, 5) gives 3, 5, 4, 6.
    DrawArea bounds{WindowWidth, WindowHeight, 0, 0};
    for (int row = 0; row < WindowHeight; ++row)
      for (int x = 0; x < WindowWidth; ++x) {
        if (rgba[(static_cast<size_t>(row) * WindowWidth + x) * 4] != 255) continue;
        const int y = WindowHeight - 1 - row;  // rows are read bottom first
        bounds = {std::min(bounds.x1, x), std::min(bounds.y1, y), std::max(bounds.x2, x + 1),
                  std::max(bounds.y2, y + 1)};
      }
    return bounds;
  }

 private:
  static inline SdlKit* shared_ = nullptr;
  static inline bool started_ = false;
  static inline std::filesystem::path parent_;
  static inline bool createdAssets_ = false;
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Sdl, KitContract, SdlSide);
