/*
 * Runs the main menu one frame per call. The first call, marked by a negative frameInScene, loads
 * the resources and resets the cursor; later calls compose picture and highlight, handle input and
 * present the result. Input moves menuCursor, which is both the index of the highlight and the
 * entry that Decide acts on.
 */
#include "screens/menu.h"

#include <iterator>

#include "layouts/asset_manifest.h"
#include "layouts/menu_sheet.h"
#include "platform/handle_slots.h"
#include "scene/composition.h"
#include "scene/scene_sound.h"
#include "scene/sprite_drawing.h"
#include "screens/front_end.h"

namespace {

enum MenuEntry { TutorialRun = 0, NormalRun = 1, SettingsEntry = 2, BackToSplash = 3 };
// The cursor indexes MenuHighlights directly, so a new entry needs its highlight at the same
// position.
static_assert(std::size(MenuHighlights) == BackToSplash + 1, "one highlight per entry");

void loadMenu(MenuResources& menu, Kit& kit) {
  menu.picture = kit.loadImage(Asset::MenuPicture.path);
  menu.highlightSheet = kit.loadImage(Asset::MenuSheet.path);
  menu.confirmSound = kit.loadSound(Asset::NotchSound.path);
  menu.cursorSound = kit.loadSound(Asset::CursorSound.path);
  menu.theme = kit.loadSound(Asset::Theme.path);
}

void moveCursor(GameState& game, Kit& kit, int32_t entry) {
  game.cursors.menuCursor = entry;
  playSceneSound(game, kit, game.resources.menu.cursorSound, PlayMode::Background);
}

// The theme stops first so that it does not play on under the confirm sound, which is waited for
// before the scene changes.
void chooseEntry(GameState& game, Kit& kit) {
  kit.stopSound(game.resources.menu.theme);
  playSceneSound(game, kit, game.resources.menu.confirmSound, PlayMode::WaitUntilEnd);
  switch (game.cursors.menuCursor) {
    case TutorialRun:
      game.run.tutorialStep = 0;
      changeScene(game.scene, SceneId::RunSetup);
      break;
    case NormalRun:
      game.run.tutorialStep = NormalRunTutorialStep;
      changeScene(game.scene, SceneId::RunSetup);
      break;
    case SettingsEntry:
      changeScene(game.scene, SceneId::Settings);
      break;
    case BackToSplash:
      changeScene(game.scene, SceneId::Splash);
      break;
  }
}

// Each check sees the cursor as the one before it left it.
void handleMenuInput(GameState& game, Kit& kit) {
  const InputState& input = game.input;
  // BackToSplash lies beside SettingsEntry, not below it, so Up from 3 goes to NormalRun (1), just
  // as Up from 2 does. Subtracting one would land on the settings instead.
  if (pressed(input, Action::Up) && game.cursors.menuCursor > TutorialRun)
    moveCursor(game, kit,
               game.cursors.menuCursor == BackToSplash ? NormalRun : game.cursors.menuCursor - 1);
  // Down ends at SettingsEntry; BackToSplash is reached with Right from there.
  if (pressed(input, Action::Down) && game.cursors.menuCursor < SettingsEntry)
    moveCursor(game, kit, game.cursors.menuCursor + 1);
  if (pressed(input, Action::Left) && game.cursors.menuCursor == BackToSplash)
    moveCursor(game, kit, SettingsEntry);
  if (pressed(input, Action::Right) && game.cursors.menuCursor == SettingsEntry)
    moveCursor(game, kit, BackToSplash);
  // Checked last, so a move made in this same frame decides which entry is chosen.
  if (pressed(input, Action::Decide)) chooseEntry(game, kit);
}

}  // namespace

void unloadMenu(MenuResources& menu, Kit& kit) {
  releaseSlot(menu.picture, kit);
  releaseSlot(menu.highlightSheet, kit);
  releaseSlot(menu.confirmSound, kit);
  releaseSlot(menu.cursorSound, kit);
  releaseSlot(menu.theme, kit);
}

void runMenu(GameState& game, Kit& kit) {
  // A reference, so the handles that loadMenu stores below are visible through it.
  const MenuResources& menu = game.resources.menu;
  if (game.scene.frameInScene < 0) {
    loadMenu(game.resources.menu, kit);
    game.scene.frameInScene = 0;
    game.cursors.menuCursor = TutorialRun;
    playSceneSound(game, kit, menu.theme, PlayMode::Loop);
    // The composition still holds the previous screen, which stays up while the menu loads.
    presentComposition(game, kit);
    return;
  }
  kit.setDrawTarget(game.screens.compositionScreen);
  kit.setBlendMode(BlendMode::None, 255);
  kit.drawImage(0, 0, menu.picture, false);
  // Drawn before input is handled, so a cursor move shows on the next frame.
  drawSprite(kit, menu.highlightSheet, MenuHighlights[game.cursors.menuCursor]);
  if (game.input.controlsFree)
    handleMenuInput(game, kit);
  else
    drawLeverNotice(game, kit);
  presentComposition(game, kit);
}
