/*
 * Puts the composed picture on the back buffer and replaces screens.
 */
#include "scene/composition.h"

void presentComposition(const GameState& game, Kit& kit) {
  kit.setDrawTarget(BackBuffer);
  kit.setBlendMode(BlendMode::None, 255);
  kit.drawStretched(0, 0, game.settings.windowWidth, game.settings.windowHeight,
                    game.screens.compositionScreen, false);
}

void renewScreen(Kit& kit, ImageHandle& screen, int width, int height, bool withAlpha) {
  const ImageHandle fresh = kit.makeScreen(width, height, withAlpha);
  // The old screen is released once its successor exists, so a refused request still leaves a
  // usable handle in the slot.
  if (fresh != NoHandle) {
    kit.releaseImage(screen);
    screen = fresh;
    return;
  }
  kit.setDrawTarget(screen);
  kit.clearDrawTarget();
  kit.setDrawTarget(BackBuffer);
}
