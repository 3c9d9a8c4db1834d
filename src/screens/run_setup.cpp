#include "screens/run_setup.h"

namespace {

constexpr const char* InspectionPicturePath = "Assets\\Image\\Inspection.png";
constexpr int32_t FirstCourse = 1;
constexpr int32_t LeverEmergencyEnd = -1000;

}  // namespace

void runRunSetup(GameState& game, Kit&) {
  game.courseNumber = FirstCourse;
  game.drivePhase = DrivePhase::Loading;
  const bool lever = game.saveData.controlType == ControlType::Lever;
  changeScene(game, lever ? SceneId::Inspection : SceneId::Driving);
}

void runInspection(GameState& game, Kit& kit) {
  if (game.frameInScene < 0) {
    game.resources.sceneImages[0] = kit.loadImage(InspectionPicturePath);
    kit.setBlendMode(BlendMode::None, 255);
    game.frameInScene = 0;
    return;
  }
  kit.setBlendMode(BlendMode::None, 255);
  kit.drawStretched(0, 0, game.windowWidth, game.windowHeight, game.resources.sceneImages[0],
                    false);
  // Read again here so the run starts only with the lever at its end on this very frame.
  int stickX = 0;
  int stickY = 0;
  kit.padStick(&stickX, &stickY);
  game.stickX = stickX;
  game.stickY = stickY;
  if (game.saveData.controlType != ControlType::Lever || game.stickY == LeverEmergencyEnd)
    changeScene(game, SceneId::Driving);
}
