#include "screens/front_end.h"

namespace {

constexpr int LeverNoticeX = 640;
constexpr int LeverNoticeY = 405;

}  // namespace

void drawSprite(Kit& kit, ImageHandle sheet, const Sprite& sprite) {
  kit.drawRectImage(sprite.x, sprite.y, sprite.sourceX, sprite.sourceY, sprite.width, sprite.height,
                    sheet, true);
}

void presentComposition(const GameState& game, Kit& kit) {
  kit.setDrawTarget(BackBuffer);
  kit.setBlendMode(BlendMode::None, 255);
  kit.drawStretched(0, 0, game.windowWidth, game.windowHeight, game.screens.compositionScreen,
                    false);
}

void playSceneSound(const GameState& game, Kit& kit, SoundHandle sound, PlayMode mode) {
  kit.setSoundVolume(sound, masterVolume(game.saveData));
  kit.playSound(sound, mode);
}

void drawLeverNotice(const GameState& game, Kit& kit) {
  kit.drawImage(LeverNoticeX, LeverNoticeY, game.screens.leverNoticeImage, true);
}
