/*
 * Handles scene changes and what each turn does for the current scene. changeScene only marks the
 * old scene for release; releaseSceneResources empties the slots, and advanceFrameCounters clears
 * the mark at the end of the turn, so the release has to come between the two.
 */
#include "app/scene_control.h"

#include "screens/menu.h"
#include "screens/run_setup.h"
#include "screens/settings.h"
#include "screens/splash.h"
#include "screens/title.h"

void changeScene(GameState& game, SceneId next) {
  game.scene = next;
  // Quit returns before the counter and the release flag are touched.
  if (next == SceneId::Quit) return;
  game.frameInScene = -10;
  game.releasePending = true;
}

namespace {

void releaseImageSlot(ImageHandle& slot, Kit& kit) {
  if (slot == NoHandle) return;
  kit.releaseImage(slot);
  // Emptied so that a second release skips it rather than freeing the handle twice.
  slot = NoHandle;
}

void releaseSoundSlot(SoundHandle& slot, Kit& kit) {
  if (slot == NoHandle) return;
  kit.releaseSound(slot);
  slot = NoHandle;
}

}  // namespace

void releaseSceneResources(GameState& game, Kit& kit) {
  SceneResources& resources = game.resources;
  for (ImageHandle& slot : resources.sceneImages) releaseImageSlot(slot, kit);
  for (ImageHandle& slot : resources.sheetImages) releaseImageSlot(slot, kit);
  for (SoundHandle& slot : resources.sceneSounds) releaseSoundSlot(slot, kit);

  kit.setDrawTarget(game.screens.veilScreen);
  kit.setBlendMode(BlendMode::None, 0);
  kit.drawBox(0, 0, LogicalWidth, LogicalHeight, makeColour(0, 0, 0), true);
  kit.setDrawTarget(BackBuffer);
}

void runScene(GameState& game, Kit& kit) {
  switch (game.scene) {
    case SceneId::Splash:
      runSplash(game, kit);
      break;
    case SceneId::Title:
      runTitle(game, kit);
      break;
    case SceneId::Menu:
      runMenu(game, kit);
      break;
    case SceneId::Settings:
      runSettings(game, kit);
      break;
    case SceneId::RunSetup:
      runRunSetup(game, kit);
      break;
    case SceneId::Inspection:
      runInspection(game, kit);
      break;
    case SceneId::Driving:
    case SceneId::Quit:
      break;
  }
}

void advanceFrameCounters(GameState& game) {
  game.releasePending = false;
  // A scene entered during this turn goes from -10 to -9 here.
  game.frameInScene++;
  // Wraps to 0 after FramesPerSecond - 1.
  game.frameCycle = game.frameCycle + 1 < FramesPerSecond ? game.frameCycle + 1 : 0;
}
