#include "screens/settings.h"

#include <iterator>

#include "scene/composition.h"
#include "scene/scene_sound.h"
#include "scene/sprite.h"
#include "screens/front_end.h"

namespace {

constexpr const char* BackgroundPath = "Assets\\Image\\Settings.png";
constexpr const char* SpriteSheetPath = "Assets\\Image\\SettingsMap.png";
constexpr const char* ConfirmSoundPath = "Assets\\Sound\\Notch.wav";
constexpr const char* CursorSoundPath = "Assets\\Sound\\Result1.wav";

constexpr int ConfirmSoundSlot = 0;
constexpr int CursorSoundSlot = 1;

enum SettingsRow { ScreenModeRow = 0, VolumeRow = 1, ControlTypeRow = 2 };
constexpr int RowCount = 3;

// The header slides in and fades in; input waits until it has settled.
constexpr int HeaderSlideStart = 10;
constexpr int SettledFrame = 25;
constexpr int HeaderSlidePerFrame = 10;

constexpr Sprite Header = {0, 50, 0, 0, 925, 165};
constexpr Sprite RowFrames[RowCount] = {
    {105, 265, 15, 165, 1710, 130},
    {105, 415, 15, 165, 1710, 130},
    {105, 565, 15, 165, 1710, 130},
};
constexpr Sprite CursorFrame = {102, 262, 12, 302, 1716, 136};  // on row 0
constexpr int RowPitch = 150;
constexpr Sprite RowInsides[RowCount] = {
    {120, 280, 30, 450, 1680, 100},
    {120, 430, 30, 450, 1680, 100},
    {120, 580, 30, 450, 1680, 100},
};
constexpr Sprite Labels[RowCount] = {
    {150, 295, 20, 565, 600, 70},
    {150, 445, 20, 635, 600, 70},
    {150, 595, 20, 705, 600, 70},
};
// Value pieces lie one under another in the sheet, 70 pixels apart; these show value 0.
constexpr Sprite ScreenModeValue = {1077, 293, 675, 563, 495, 70};
constexpr Sprite ControlTypeValue = {1045, 593, 1195, 563, 560, 70};
constexpr int ValuePitch = 70;

struct VolumeValue {
  int pieceCount;
  Sprite pieces[2];
};
constexpr VolumeValue VolumeValues[] = {
    {1, {{1255, 443, 956, 925, 140, 70}}},                                // 0
    {2, {{1255, 443, 676, 925, 70, 70}, {1325, 443, 746, 925, 70, 70}}},  // 1
    {1, {{1290, 443, 746, 925, 70, 70}}},                                 // 2
    {1, {{1290, 443, 816, 925, 70, 70}}},                                 // 3
    {1, {{1290, 443, 886, 925, 70, 70}}},                                 // 4
    {2, {{1255, 443, 676, 925, 70, 70}, {1325, 443, 886, 925, 70, 70}}},  // 5
};
constexpr int32_t VolumeValueCount = static_cast<int32_t>(std::size(VolumeValues));

constexpr Sprite HelpLines[] = {
    {20, 1015, 0, 1005, 1200, 45},  // keyboard
    {20, 1015, 0, 1050, 1200, 45},  // pad and lever
};

int32_t rowValue(const SaveData& settings, int row) {
  switch (row) {
    case ScreenModeRow:
      return settings.screenMode;
    case VolumeRow:
      return settings.volumeStep;
    default:
      return static_cast<int32_t>(settings.controlType);
  }
}

void setRowValue(SaveData& settings, int row, int32_t value) {
  switch (row) {
    case ScreenModeRow:
      settings.screenMode = value;
      break;
    case VolumeRow:
      settings.volumeStep = value;
      break;
    default:
      settings.controlType = static_cast<ControlType>(value);
      break;
  }
}

// Without a pad the lever could never reach the inspection screen's end position and the run
// could not start, so the lever is offered only when a pad was found at start-up.
int32_t rowMaximum(const GameState& game, int row) {
  switch (row) {
    case ScreenModeRow:
      return 4;
    case VolumeRow:
      return 5;
    default:
      return static_cast<int32_t>(game.input.padPresent ? ControlType::Lever : ControlType::Pad);
  }
}

Sprite shiftedDown(Sprite sprite, int pixels) {
  sprite.y += pixels;
  return sprite;
}

Sprite sourceShiftedDown(Sprite sprite, int pixels) {
  sprite.sourceY += pixels;
  return sprite;
}

void drawSettledScreen(const GameState& game, Kit& kit) {
  const SaveData& settings = game.settings.saveData;
  const ImageHandle sheet = game.resources.sheetImages[0];
  drawSprite(kit, sheet, Header);
  for (const Sprite& frame : RowFrames) drawSprite(kit, sheet, frame);
  drawSprite(kit, sheet, shiftedDown(CursorFrame, RowPitch * game.cursors.settingsCursor));
  for (const Sprite& inside : RowInsides) drawSprite(kit, sheet, inside);
  for (const Sprite& label : Labels) drawSprite(kit, sheet, label);
  // A value outside its row's range can only come from a damaged file; it shows no value.
  if (settings.screenMode >= 0 && settings.screenMode <= rowMaximum(game, ScreenModeRow))
    drawSprite(kit, sheet, sourceShiftedDown(ScreenModeValue, ValuePitch * settings.screenMode));
  if (settings.volumeStep >= 0 && settings.volumeStep < VolumeValueCount) {
    const VolumeValue& volume = VolumeValues[settings.volumeStep];
    for (int i = 0; i < volume.pieceCount; ++i) drawSprite(kit, sheet, volume.pieces[i]);
  }
  const int32_t controlType = static_cast<int32_t>(settings.controlType);
  if (controlType >= 0 && controlType <= static_cast<int32_t>(ControlType::Lever))
    drawSprite(kit, sheet, sourceShiftedDown(ControlTypeValue, ValuePitch * controlType));
  const bool keyboard = settings.controlType == ControlType::Keyboard;
  drawSprite(kit, sheet, HelpLines[keyboard ? 0 : 1]);
}

void playCursorSound(const GameState& game, Kit& kit) {
  playSceneSound(game, kit, game.resources.sceneSounds[CursorSoundSlot], PlayMode::Background);
}

// Each step sees the values the step before it left; values stop at their ends.
void handleSettingsInput(GameState& game, Kit& kit) {
  const InputState& input = game.input;
  if (pressed(input, Action::Up) && game.cursors.settingsCursor > 0) {
    game.cursors.settingsCursor--;
    playCursorSound(game, kit);
  }
  if (pressed(input, Action::Down) && game.cursors.settingsCursor < RowCount - 1) {
    game.cursors.settingsCursor++;
    playCursorSound(game, kit);
  }
  const int row = game.cursors.settingsCursor;
  if (pressed(input, Action::Left) && rowValue(game.settings.saveData, row) > 0) {
    setRowValue(game.settings.saveData, row, rowValue(game.settings.saveData, row) - 1);
    playCursorSound(game, kit);
  }
  if (pressed(input, Action::Right) &&
      rowValue(game.settings.saveData, row) < rowMaximum(game, row)) {
    setRowValue(game.settings.saveData, row, rowValue(game.settings.saveData, row) + 1);
    playCursorSound(game, kit);
  }
  if (pressed(input, Action::Decide)) {
    playSceneSound(game, kit, game.resources.sceneSounds[ConfirmSoundSlot], PlayMode::WaitUntilEnd);
    // The new values hold for this run even when the file cannot be written.
    save(game.settings.saveData, game.settings.saveDataPath);
    changeScene(game.scene, SceneId::Menu);
  }
}

}  // namespace

void runSettings(GameState& game, Kit& kit) {
  if (game.scene.frameInScene < 0) {
    SceneResources& resources = game.resources;
    resources.sceneImages[0] = kit.loadImage(BackgroundPath);
    resources.sheetImages[0] = kit.loadImage(SpriteSheetPath);
    resources.sceneSounds[ConfirmSoundSlot] = kit.loadSound(ConfirmSoundPath);
    resources.sceneSounds[CursorSoundSlot] = kit.loadSound(CursorSoundPath);
    game.scene.frameInScene = 0;
    game.cursors.settingsCursor = 0;
    return;
  }
  const int32_t frame = game.scene.frameInScene;
  kit.setDrawTarget(game.screens.compositionScreen);
  kit.setBlendMode(BlendMode::None, 255);
  kit.drawImage(0, 0, game.resources.sceneImages[0], false);
  if (frame >= HeaderSlideStart && frame < SettledFrame) {
    kit.setBlendMode(BlendMode::Alpha, (frame - HeaderSlideStart) * FadeStep);
    Sprite header = Header;
    header.x = (frame - SettledFrame) * HeaderSlidePerFrame;
    drawSprite(kit, game.resources.sheetImages[0], header);
  } else if (frame >= SettledFrame) {
    kit.setBlendMode(BlendMode::None, 255);
    drawSettledScreen(game, kit);
    if (game.input.controlsFree)
      handleSettingsInput(game, kit);
    else
      drawLeverNotice(game, kit);
  }
  presentComposition(game, kit);
}
