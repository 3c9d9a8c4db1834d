#include "screens/splash.h"

#include "layouts/asset_manifest.h"
#include "platform/handle_slots.h"
#include "scene/composition.h"

namespace {

// The logo's top-left corner lies this far left of and above the window's centre.
constexpr int LogoLeftOfCentre = 301;
constexpr int LogoAboveCentre = 110;

constexpr int FadeInStart = 30;
constexpr int FadeOutStart = 105;
constexpr int LogoEnd = FadeOutStart + FadeFrames;  // first frame of the closing black
constexpr int TitleFrame = 180;

}  // namespace

void unloadSplash(SplashResources& splash, Kit& kit) {
  releaseSlot(splash.logo, kit);
}

void runSplash(GameState& game, Kit& kit) {
  kit.setBlendMode(BlendMode::None, 255);
  if (game.scene.frameInScene < 0) {
    game.resources.splash.logo = kit.loadImage(Asset::Logo.path);
    game.scene.frameInScene = 0;
  } else {
    const int32_t frame = game.scene.frameInScene;
    if (frame >= FadeInStart && frame < FadeInStart + FadeFrames)
      kit.setBlendMode(BlendMode::Alpha, (frame - FadeInStart) * FadeStep);
    if (frame >= FadeOutStart && frame < LogoEnd)
      kit.setBlendMode(BlendMode::Alpha, (LogoEnd - frame) * FadeStep);
    // Drawn at its own size, not scaled with the window.
    if (frame >= FadeInStart && frame < LogoEnd)
      kit.drawImage(game.settings.windowWidth / 2 - LogoLeftOfCentre,
                    game.settings.windowHeight / 2 - LogoAboveCentre, game.resources.splash.logo,
                    false);
    if (frame >= FadeOutStart) {
      if (frame == TitleFrame) changeScene(game.scene, SceneId::Title);
      return;
    }
  }
  // The loop end moves the counter on, so a skip shows the fade-out from its second step.
  if (pressed(game.input, Action::Decide)) game.scene.frameInScene = FadeOutStart;
}
