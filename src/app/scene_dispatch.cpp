/*
 * Hands each turn to the current scene's own run function, chosen by scene.id. The id is read once
 * per call, so a scene change made inside that function takes effect on the next call.
 */
#include "app/scene_dispatch.h"

#include "drive/driving_scene.h"
#include "screens/menu.h"
#include "screens/run_setup.h"
#include "screens/settings.h"
#include "screens/splash.h"
#include "screens/title.h"

void runScene(GameState& game, Kit& kit) {
  switch (game.scene.id) {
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
      runDriving(game, kit);
      break;
    case SceneId::Quit:
      break;
  }
}
