#include "drive/tutorial.h"

#include "drive/controls.h"
#include "drive/train_sounds.h"
#include "hud/cab_display.h"
#include "layouts/tutorial_sheet.h"
#include "scene/sprite_drawing.h"
#include "state/game_state.h"

namespace {

// The panel shows from the first clock lesson to the approach; the stop lesson has none.
constexpr int32_t FirstGuidedStep = 1;
constexpr int32_t LastGuidedStep = 10;

constexpr double CoastingSpeed = 44.0;  // km/h to reach before the power goes off
constexpr int32_t ApproachDistance = 180;
constexpr double StoppingSpeed = 5.0;  // km/h; below it the driver stops on their own

// The closing sequence by frames of its phase; the stop's own frame is 0.
struct ClosingMessage {
  int32_t frame;
  int32_t tutorialStep;
};
constexpr ClosingMessage ClosingMessages[] = {
    {10, 12},
    {190, 13},
    {430, 14},
};
constexpr int32_t ClosingEndFrame = 710;

}  // namespace

int32_t advanceTutorialStep(int32_t step, const TrainState& train) {
  if (step == 6 && train.brakeNotch == 0) step = 7;
  if (step == 7 && train.powerNotch >= 1) step = 8;
  if (step == 8 && train.speed >= CoastingSpeed && train.powerNotch == 0) step = 9;
  if (step == 9 && train.distanceToStop <= ApproachDistance) step = 10;
  if (step == 10 && train.speed <= StoppingSpeed) step = 11;
  return step;
}

void drawTutorialMessage(Kit& kit, ImageHandle compositionScreen, ImageHandle sheet, int32_t step) {
  kit.setDrawTarget(compositionScreen);
  kit.setBlendMode(BlendMode::None, 255);
  drawSprite(kit, sheet, TutorialPanel);
  for (const TutorialLine& line : TutorialLines)
    if (line.step == step) drawSprite(kit, sheet, line.strip);
  kit.setDrawTarget(BackBuffer);
}

void guideTutorial(Kit& kit, ImageHandle compositionScreen, const CourseResources& course,
                   const TrainState& train, int32_t& step) {
  if (step < FirstGuidedStep || step > LastGuidedStep) return;
  // The desk clears the composition screen every frame, so the panel is drawn every frame.
  drawTutorialMessage(kit, compositionScreen, course.tutorialSheet, step);
  step = advanceTutorialStep(step, train);
}

void runTutorialEnd(GameState& game, Kit& kit) {
  const int32_t f = game.scene.frameInScene;
  for (const ClosingMessage& message : ClosingMessages)
    if (message.frame == f) game.run.tutorialStep = message.tutorialStep;
  if (f == ClosingEndFrame) {
    // The lever goes back to the front end's dead zone with the menus it is used in again.
    setLeverDeadZone(game, kit, FrontEndDeadZone);
    changeScene(game.scene, SceneId::Splash);
  }

  kit.setDrawTarget(BackBuffer);
  kit.setBlendMode(BlendMode::None, 255);
  kit.drawImage(0, 0, game.screens.snapshotScreen, false);
  // The composition screen still holds the instruments of the stop: each message is laid over
  // them, and over the message before.
  if (game.run.tutorialStep >= ClosingMessages[0].tutorialStep)
    drawTutorialMessage(kit, game.screens.compositionScreen, game.resources.course.tutorialSheet,
                        game.run.tutorialStep);
  composeCabDisplay(kit, game.screens.deskScreen, game.screens.compositionScreen,
                    game.settings.windowWidth, game.settings.windowHeight);
}
