/*
 * Draws the lever notice at a fixed place in the current draw target.
 */
#include "screens/front_end.h"

namespace {

constexpr int LeverNoticeX = 640;
constexpr int LeverNoticeY = 405;

}  // namespace

void drawLeverNotice(const GameState& game, Kit& kit) {
  kit.drawImage(LeverNoticeX, LeverNoticeY, game.screens.leverNoticeImage, true);
}
