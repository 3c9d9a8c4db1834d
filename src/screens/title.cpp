#include "screens/title.h"

#include "layouts/title_sheet.h"
#include "scene/composition.h"
#include "scene/scene_sound.h"
#include "scene/sprite_drawing.h"

namespace {

constexpr const char* TitlePicturePath = "Assets\\Image\\Title.png";
constexpr const char* StripSheetPath = "Assets\\Image\\TitleMap.png";
constexpr const char* ConfirmSoundPath = "Assets\\Sound\\Decide.wav";

constexpr const char* VersionText = "Version 2.0.0";
constexpr const char* VersionFontFace = "ＭＳ ゴシック";
constexpr int VersionFontSize = 24;
constexpr int VersionFontThickness = 6;
constexpr int VersionX = 15;
constexpr int VersionY = 1042;
constexpr Colour VersionColour = makeColour(245, 245, 245);

// The title never changes while it is shown, so it is composed once.
void composeTitle(GameState& game, Kit& kit) {
  SceneResources& resources = game.resources;
  resources.sceneImages[0] = kit.loadImage(TitlePicturePath);
  resources.sheetImages[0] = kit.loadImage(StripSheetPath);
  resources.sceneSounds[0] = kit.loadSound(ConfirmSoundPath);

  kit.setDrawTarget(game.screens.compositionScreen);
  kit.setBlendMode(BlendMode::None, 255);
  kit.drawImage(0, 0, resources.sceneImages[0], false);
  const bool keyboard = game.settings.saveData.controlType == ControlType::Keyboard;
  drawSprite(kit, resources.sheetImages[0], TitlePromptStrips[keyboard ? 0 : 1]);

  kit.setBlendMode(BlendMode::None, 255);
  kit.setFont(VersionFontFace, VersionFontSize, VersionFontThickness, FontType::AntiAliased8x8);
  kit.drawText(VersionX, VersionY, VersionText, VersionColour);
  kit.setDrawTarget(BackBuffer);
}

}  // namespace

void runTitle(GameState& game, Kit& kit) {
  if (game.scene.frameInScene < 0) {
    composeTitle(game, kit);
    game.scene.frameInScene = 0;
    return;
  }
  presentComposition(game, kit);
  const SoundHandle confirmSound = game.resources.sceneSounds[0];
  if (pressed(game.input, Action::Decide)) {
    playSceneSound(game, kit, confirmSound, PlayMode::WaitUntilEnd);
    changeScene(game.scene, SceneId::Menu);
  }
  if (pressed(game.input, Action::Cancel)) {
    playSceneSound(game, kit, confirmSound, PlayMode::WaitUntilEnd);
    changeScene(game.scene, SceneId::Quit);
  }
}
