/*
 * Sets up a run and, for lever players, holds it at the inspection picture until the lever is in
 * place. runRunSetup picks the next scene by control type; runInspection loads its picture on its
 * first call and then checks the stick on every later one.
 */
#include "screens/run_setup.h"

#include "layouts/asset_manifest.h"
#include "platform/handle_slots.h"

namespace {

constexpr int32_t FirstCourse = 1;
constexpr int32_t LeverEmergencyEnd = -1000;

}  // namespace

void runRunSetup(GameState& game, Kit&) {
  game.run.courseNumber = FirstCourse;
  game.run.drivePhase = DrivePhase::Loading;
  const bool lever = game.settings.saveData.controlType == ControlType::Lever;
  changeScene(game.scene, lever ? SceneId::Inspection : SceneId::Driving);
}

void unloadInspection(InspectionResources& inspection, Kit& kit) {
  releaseSlot(inspection.picture, kit);
}

void runInspection(GameState& game, Kit& kit) {
  // A negative counter marks the scene's first call, which loads the picture and leaves drawing to
  // the next.
  if (game.scene.frameInScene < 0) {
    game.resources.inspection.picture = kit.loadImage(Asset::InspectionPicture.path);
    kit.setBlendMode(BlendMode::None, 255);
    game.scene.frameInScene = 0;
    return;
  }
  kit.setBlendMode(BlendMode::None, 255);
  kit.drawStretched(0, 0, game.settings.windowWidth, game.settings.windowHeight,
                    game.resources.inspection.picture, false);
  // Read again here so the run starts only with the lever at its end on this very frame.
  readStick(game.input, kit, game.settings.saveData.controlType);
  // Other control types pass at once. The lever has to read exactly -1000; at -999 the scene goes
  // on waiting.
  if (game.settings.saveData.controlType != ControlType::Lever ||
      game.input.stickY == LeverEmergencyEnd)
    changeScene(game.scene, SceneId::Driving);
}
