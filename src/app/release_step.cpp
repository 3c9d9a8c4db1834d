/*
 * Frees the resources of the scene named by leavingScene, each through its own unload function,
 * and then repaints the shared veil. The veil is repainted whichever case ran, even for scenes
 * that load nothing.
 */
#include "app/release_step.h"

#include "drive/driving_scene.h"
#include "screens/menu.h"
#include "screens/run_setup.h"
#include "screens/settings.h"
#include "screens/splash.h"
#include "screens/title.h"

void releaseSceneResources(GameState& game, Kit& kit) {
  SceneResources& resources = game.resources;
  switch (game.scene.leavingScene) {
    case SceneId::Splash:
      unloadSplash(resources.splash, kit);
      break;
    case SceneId::Title:
      unloadTitle(resources.title, kit);
      break;
    case SceneId::Menu:
      unloadMenu(resources.menu, kit);
      break;
    case SceneId::Settings:
      unloadSettings(resources.settings, kit);
      break;
    case SceneId::Inspection:
      unloadInspection(resources.inspection, kit);
      break;
    case SceneId::Driving:
      // A driving scene's results and world go with its course.
      unloadCourse(resources.course, resources.result, game.world, kit);
      break;
    case SceneId::RunSetup:  // loads nothing
    case SceneId::Quit:
      break;
  }

  // Whatever blend mode the scene left, the veil must come out opaque black.
  kit.setDrawTarget(game.screens.veilScreen);
  kit.setBlendMode(BlendMode::None, 0);
  kit.drawBox(0, 0, LogicalWidth, LogicalHeight, makeColour(0, 0, 0), true);
  // Later drawing would otherwise land on the veil.
  kit.setDrawTarget(BackBuffer);
}
