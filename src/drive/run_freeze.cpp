/*
 * Copies the back buffer into the snapshot screen, which runPausedFrame draws again; endRun also
 * stops the loops and switches the phase.
 */
#include "drive/run_freeze.h"

#include "drive/train_sounds.h"

void freezeRun(GameState& game, Kit& kit) {
  kit.copyBackBuffer(0, 0, game.settings.windowWidth, game.settings.windowHeight,
                     game.screens.snapshotScreen);
}

void endRun(GameState& game, Kit& kit, DrivePhase next) {
  freezeRun(game, kit);
  stopTrainSoundLoops(game, kit);
  game.run.drivePhase = next;
  game.scene.frameInScene = 0;
}
