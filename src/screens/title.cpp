/*
 * Shows the title picture with its prompt and the version text, and waits for Decide or Cancel.
 * The first call loads the resources and composes the whole picture into the composition screen;
 * later calls just present that screen and check input. Nothing else may draw into the composition
 * screen while the title is up, since it is not composed again.
 */
#include "screens/title.h"

#include <string>

#include "layouts/asset_manifest.h"
#include "layouts/title_sheet.h"
#include "platform/handle_slots.h"
#include "scene/composition.h"
#include "scene/scene_sound.h"
#include "scene/sprite_drawing.h"
#include "state/version.h"

namespace {

constexpr const char* VersionLabel = "Version ";
constexpr const char* VersionFontFace = "ＭＳ ゴシック";
constexpr int VersionFontSize = 24;
constexpr int VersionFontThickness = 6;
constexpr int VersionX = 15;
constexpr int VersionY = 1042;
constexpr Colour VersionColour = makeColour(245, 245, 245);

void loadTitle(TitleResources& title, Kit& kit) {
  title.picture = kit.loadImage(Asset::TitlePicture.path);
  title.promptSheet = kit.loadImage(Asset::TitleSheet.path);
  title.confirmSound = kit.loadSound(Asset::DecideSound.path);
}

// The title never changes while it is shown, so it is composed once.
void composeTitle(GameState& game, Kit& kit) {
  const TitleResources& title = game.resources.title;
  kit.setDrawTarget(game.screens.compositionScreen);
  kit.setBlendMode(BlendMode::None, 255);
  kit.drawImage(0, 0, title.picture, false);
  const bool keyboard = game.settings.saveData.controlType == ControlType::Keyboard;
  // Strip 0 is the keyboard's prompt; the other control types share strip 1.
  drawSprite(kit, title.promptSheet, TitlePromptStrips[keyboard ? 0 : 1]);

  kit.setBlendMode(BlendMode::None, 255);
  kit.setFont(VersionFontFace, VersionFontSize, VersionFontThickness, FontType::AntiAliased8x8);
  // The label becomes a std::string first so that + joins the texts, and the named string keeps
  // the characters alive for the drawing call.
  const std::string versionText = std::string(VersionLabel) + GameVersion;
  kit.drawText(VersionX, VersionY, versionText.c_str(), VersionColour);
  // Later drawing goes to the back buffer again and cannot mark the finished picture.
  kit.setDrawTarget(BackBuffer);
}

}  // namespace

void unloadTitle(TitleResources& title, Kit& kit) {
  releaseSlot(title.picture, kit);
  releaseSlot(title.promptSheet, kit);
  releaseSlot(title.confirmSound, kit);
}

void runTitle(GameState& game, Kit& kit) {
  if (game.scene.frameInScene < 0) {
    loadTitle(game.resources.title, kit);
    // Has to follow loadTitle, whose handles it draws with.
    composeTitle(game, kit);
    game.scene.frameInScene = 0;
    return;
  }
  presentComposition(game, kit);
  const SoundHandle confirmSound = game.resources.title.confirmSound;
  if (pressed(game.input, Action::Decide)) {
    playSceneSound(game, kit, confirmSound, PlayMode::WaitUntilEnd);
    changeScene(game.scene, SceneId::Menu);
  }
  // Checked apart from Decide: with both pressed in one frame the sound plays twice, and the
  // change to Quit is the later of the two.
  if (pressed(game.input, Action::Cancel)) {
    playSceneSound(game, kit, confirmSound, PlayMode::WaitUntilEnd);
    changeScene(game.scene, SceneId::Quit);
  }
}
