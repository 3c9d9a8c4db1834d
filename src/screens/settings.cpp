/*
 * Runs the settings screen: background, sliding header, then the rows with their values and input.
 * The SettingsRows table ties a row to its getter, setter, range and drawing function, so the
 * input and drawing code work on a row index without knowing the setting. Changes go straight into
 * game.settings.saveData and take effect there at once; Decide writes them to the file and returns
 * to the menu. There is no way out that restores the old values.
 */
#include "screens/settings.h"

#include <iterator>

#include "layouts/asset_manifest.h"
#include "layouts/settings_sheet.h"
#include "platform/handle_slots.h"
#include "scene/composition.h"
#include "scene/scene_sound.h"
#include "scene/sprite_drawing.h"
#include "screens/front_end.h"

namespace {

// Has to match the control type's position in SettingsRows, counted from 0, because largestOffered
// compares row indexes with it.
constexpr int ControlTypeRow = 2;

// The header slides in and fades in; input waits until it has settled.
constexpr int HeaderSlideStart = 10;
// The slide lasts 15 frames, the same as FadeFrames: at frame 10 the header is at x -150 with
// opacity 0, at frame 24 at x -10 with opacity 238. From frame 25 it is drawn opaque at its own
// place.
constexpr int SettledFrame = 25;
constexpr int HeaderSlidePerFrame = 10;

int32_t screenModeOf(const SaveData& settings) {
  return settings.screenMode;
}
int32_t volumeStepOf(const SaveData& settings) {
  return settings.volumeStep;
}
int32_t controlTypeOf(const SaveData& settings) {
  return static_cast<int32_t>(settings.controlType);
}
void setScreenMode(SaveData& settings, int32_t mode) {
  settings.screenMode = mode;
}
void setVolumeStep(SaveData& settings, int32_t step) {
  settings.volumeStep = step;
}
void setControlType(SaveData& settings, int32_t type) {
  settings.controlType = static_cast<ControlType>(type);
}

void drawScreenMode(Kit& kit, ImageHandle sheet, int32_t mode) {
  drawSprite(kit, sheet, ScreenModeValues[mode]);
}
void drawVolume(Kit& kit, ImageHandle sheet, int32_t step) {
  drawSprite(kit, sheet, VolumeValues[step]);
}
void drawControlType(Kit& kit, ImageHandle sheet, int32_t type) {
  drawSprite(kit, sheet, ControlTypeValues[type]);
}

// How each row reads, changes and shows its setting, which runs from 0 to its largest value; one
// line per row, top to bottom.
struct SettingsRow {
  int32_t (*value)(const SaveData&);
  void (*setValue)(SaveData&, int32_t);
  // The highest value allowed, itself included, so a row has largest + 1 values.
  int32_t largest;
  void (*drawValue)(Kit&, ImageHandle sheet, int32_t value);
};
constexpr SettingsRow SettingsRows[] = {
    {screenModeOf, setScreenMode, MaxScreenMode, drawScreenMode},
    {volumeStepOf, setVolumeStep, MaxVolumeStep, drawVolume},
    {controlTypeOf, setControlType, static_cast<int32_t>(MaxControlType), drawControlType},
};
static_assert(std::size(SettingsRows) == SettingsRowCount);
// The value tables are indexed by the setting itself, so they need one sprite for each value from
// 0 to the largest.
static_assert(std::size(ScreenModeValues) == MaxScreenMode + 1);
static_assert(std::size(VolumeValues) == MaxVolumeStep + 1);
static_assert(std::size(ControlTypeValues) == static_cast<int32_t>(MaxControlType) + 1);

// Without a pad the lever could never reach the inspection screen's end position and the run
// could not start, so the lever is offered only when a pad was found at start-up.
int32_t largestOffered(const GameState& game, int row) {
  // This limits Right alone. A higher value already in the save data is still drawn and can still
  // be lowered with Left.
  if (row == ControlTypeRow && !game.input.padPresent)
    return static_cast<int32_t>(ControlType::Pad);
  return SettingsRows[row].largest;
}

void drawSettledScreen(const GameState& game, Kit& kit) {
  const SaveData& settings = game.settings.saveData;
  const ImageHandle sheet = game.resources.settings.spriteSheet;
  drawSprite(kit, sheet, SettingsHeader);
  for (const Sprite& frame : SettingsRowFrames) drawSprite(kit, sheet, frame);
  // Drawn over the plain row frames and before the insides, so the insides cover whatever part of
  // the cursor frame they overlap.
  drawSprite(kit, sheet, SettingsCursorFrames[game.cursors.settingsCursor]);
  for (const Sprite& inside : SettingsRowInsides) drawSprite(kit, sheet, inside);
  for (const Sprite& label : SettingsLabels) drawSprite(kit, sheet, label);
  // A value outside its row's range can only come from a damaged file; it shows no value.
  for (const SettingsRow& row : SettingsRows) {
    const int32_t value = row.value(settings);
    // The check also keeps the index inside the value tables. It uses the row's full range, not
    // the range offered without a pad.
    if (value >= 0 && value <= row.largest) row.drawValue(kit, sheet, value);
  }
  const bool keyboard = settings.controlType == ControlType::Keyboard;
  // The keyboard has its own help line; the other control types share the second.
  drawSprite(kit, sheet, SettingsHelpLines[keyboard ? 0 : 1]);
}

void playCursorSound(const GameState& game, Kit& kit) {
  playSceneSound(game, kit, game.resources.settings.cursorSound, PlayMode::Background);
}

// Each step sees the values the step before it left; values stop at their ends.
void handleSettingsInput(GameState& game, Kit& kit) {
  const InputState& input = game.input;
  if (pressed(input, Action::Up) && game.cursors.settingsCursor > 0) {
    game.cursors.settingsCursor--;
    playCursorSound(game, kit);
  }
  if (pressed(input, Action::Down) && game.cursors.settingsCursor < SettingsRowCount - 1) {
    game.cursors.settingsCursor++;
    playCursorSound(game, kit);
  }
  // Taken after Up and Down, so Left and Right in the same frame change the row just moved to.
  const int rowIndex = game.cursors.settingsCursor;
  const SettingsRow& row = SettingsRows[rowIndex];
  SaveData& settings = game.settings.saveData;
  // Only the lower end is checked here, so a value above the range can be brought back one step at
  // a time; Right does the same for one below 0.
  if (pressed(input, Action::Left) && row.value(settings) > 0) {
    // Set before the sound plays, because playSceneSound reads the volume from the same save data:
    // a volume step is heard at its new level.
    row.setValue(settings, row.value(settings) - 1);
    playCursorSound(game, kit);
  }
  if (pressed(input, Action::Right) && row.value(settings) < largestOffered(game, rowIndex)) {
    row.setValue(settings, row.value(settings) + 1);
    playCursorSound(game, kit);
  }
  if (pressed(input, Action::Decide)) {
    playSceneSound(game, kit, game.resources.settings.confirmSound, PlayMode::WaitUntilEnd);
    // The new values hold for this run even when the file cannot be written.
    save(game.settings.saveData, game.settings.saveDataPath);
    changeScene(game.scene, SceneId::Menu);
  }
}

void loadSettings(SettingsResources& settings, Kit& kit) {
  settings.background = kit.loadImage(Asset::SettingsPicture.path);
  settings.spriteSheet = kit.loadImage(Asset::SettingsSheet.path);
  settings.confirmSound = kit.loadSound(Asset::NotchSound.path);
  settings.cursorSound = kit.loadSound(Asset::CursorSound.path);
}

}  // namespace

void unloadSettings(SettingsResources& settings, Kit& kit) {
  releaseSlot(settings.background, kit);
  releaseSlot(settings.spriteSheet, kit);
  releaseSlot(settings.confirmSound, kit);
  releaseSlot(settings.cursorSound, kit);
}

void runSettings(GameState& game, Kit& kit) {
  const SettingsResources& settings = game.resources.settings;
  if (game.scene.frameInScene < 0) {
    loadSettings(game.resources.settings, kit);
    game.scene.frameInScene = 0;
    // The cursor starts on the top row at every entry. Nothing is drawn on this call, so the
    // composition keeps the previous picture until the next one.
    game.cursors.settingsCursor = 0;
    return;
  }
  const int32_t frame = game.scene.frameInScene;
  kit.setDrawTarget(game.screens.compositionScreen);
  kit.setBlendMode(BlendMode::None, 255);
  kit.drawImage(0, 0, settings.background, false);
  // Before frame 10 the background stands alone, and input is not looked at until frame 25.
  if (frame >= HeaderSlideStart && frame < SettledFrame) {
    kit.setBlendMode(BlendMode::Alpha, (frame - HeaderSlideStart) * FadeStep);
    // A copy, so that the slide moves this frame's header and leaves the layout's position as it
    // is.
    Sprite header = SettingsHeader;
    header.x = (frame - SettledFrame) * HeaderSlidePerFrame;
    drawSprite(kit, settings.spriteSheet, header);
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
