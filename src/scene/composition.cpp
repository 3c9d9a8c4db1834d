#include "scene/composition.h"

void presentComposition(const GameState& game, Kit& kit) {
  kit.setDrawTarget(BackBuffer);
  kit.setBlendMode(BlendMode::None, 255);
  kit.drawStretched(0, 0, game.settings.windowWidth, game.settings.windowHeight,
                    game.screens.compositionScreen, false);
}
