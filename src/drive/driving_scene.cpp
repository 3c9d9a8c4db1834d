#include "drive/driving_scene.h"

#include <iterator>

#include "drive/controls.h"
#include "drive/game_clock.h"
#include "drive/pause_menu.h"
#include "drive/stop_scoring.h"
#include "drive/train_sounds.h"
#include "drive/tutorial.h"
#include "hud/cab_display.h"
#include "hud/result_screen.h"
#include "layouts/asset_manifest.h"
#include "platform/handle_slots.h"
#include "scene/composition.h"
#include "state/game_state.h"
#include "world/track_follower.h"
#include "world/world_build.h"

namespace {

void loadCourse(GameState& game, Kit& kit) {
  DrivingState& driving = game.driving;
  driving.train = trainStartState(game.run.courseNumber, game.run.tutorialStep);
  // The cab's pictures first: a kit that decodes pictures on other threads then has them ready
  // by the time the world is built.
  game.resources.course.cab = kit.loadImage(Asset::CabPicture.path);
  game.resources.course.cabSheet = kit.loadImage(Asset::CabSheet.path);
  buildWorld(game, kit);
  // The cab display draws into a clean screen every course.
  renewScreen(kit, game.screens.compositionScreen, LogicalWidth, LogicalHeight, true);
  prepareDesk(kit, game.screens.deskScreen, game.screens.compositionScreen,
              cabPictures(game.resources.course), Timetable[driving.train.courseNumber],
              game.settings.windowWidth, game.settings.windowHeight);
  loadCourseSounds(game, kit);
  driving.score.handlingScore = PartCredit;
  driving.score.ruleScore = PartCredit;
  startSilentLoops(game, kit);
  setLeverDeadZone(game, kit, DrivingDeadZone);
  driving.record = RunRecord{};
  driving.gauge = BrakeGauge{};
  driving.sounds = TrainSoundState{};
  game.run.drivePhase = DrivePhase::Running;
  game.scene.frameInScene = 0;
  game.scene.frameCycle = 0;
}

// One frame of driving, in the order every part of the run relies on: the cab shows the state as
// the frame began, and a notch change acts from the next frame on.
void runRunningFrame(GameState& game, Kit& kit) {
  DrivingState& driving = game.driving;
  TrainState& train = driving.train;

  const CourseResources& course = game.resources.course;
  tickClock(kit, course, game.scene.frameCycle, train, game.run.tutorialStep);
  updateSpeed(train);
  updateBrakeGauge(driving.gauge, train);
  controlTrainSoundLoops(kit, course, game.settings.saveData, train, driving.gauge);
  controlRunningLoops(kit, course, game.settings.saveData, train);

  drawCabDisplay(kit, game.screens.compositionScreen, cabPictures(course),
                 driving.gauge.shownPressure, game.settings.saveData, train);
  guideTutorial(kit, game.screens.compositionScreen, course, train, game.run.tutorialStep);

  const StreamStep step = followTrack(game.world, kit, train.courseNumber,
                                      frameDistance(train.speed), train.distanceToStop);
  if (step.taken)
    playStreamSounds(kit, course, game.settings.saveData, driving, step.distanceBefore);
  monitorRun(driving.record, train);
  const int width = game.settings.windowWidth, height = game.settings.windowHeight;
  // The desk hides the world outside the windscreen; without the cab's picture nothing does.
  const DrawArea worldArea =
      course.cab != NoHandle ? windscreenArea(width, height) : DrawArea{0, 0, width, height};
  drawWorld(game.world, kit, course.sky, width, height, worldArea);

  readNotchInput(kit, course, game.settings.saveData.controlType, game.input, driving);
  composeCabDisplay(kit, game.screens.deskScreen, game.screens.compositionScreen,
                    game.settings.windowWidth, game.settings.windowHeight);
  applyOverrunBrake(train);

  judgeStop(game, kit);
  togglePause(game, kit);
}

// Index by index across the tables, the order the kit has always been given them back in.
constexpr ImageHandle CourseResources::*const CoursePictures[] = {&CourseResources::sky,
                                                                  &CourseResources::cab};
constexpr ImageHandle CourseResources::*const CourseSheets[] = {
    &CourseResources::cabSheet,     &CourseResources::departurePlate,
    &CourseResources::arrivalPlate, &CourseResources::departureBoard,
    &CourseResources::arrivalBoard, &CourseResources::tutorialSheet,
};

}  // namespace

void unloadCourse(CourseResources& course, ResultResources& result, WorldState& world, Kit& kit) {
  constexpr int pictureCount = std::size(CoursePictures);
  constexpr int sheetCount = std::size(CourseSheets);
  for (int k = 0; k < TrackRingSlots; ++k) {
    releaseSlot(world.rings.mainRing[k], kit);
    releaseSlot(world.rings.sideRing[k], kit);
    if (k < pictureCount) releaseSlot(course.*CoursePictures[k], kit);
    if (k < ArrivalPlatformModelCount) releaseSlot(world.course.arrivalPlatformModels[k], kit);
    if (k < BackgroundModelCount) releaseSlot(world.course.backgroundModels[k], kit);
    // The result screen's sheet and sounds go where the cab's that they replaced would.
    if (k < sheetCount) releaseSlot(course.*CourseSheets[k], kit);
    if (k == 0) releaseSlot(result.sheet, kit);
    if (k < TrainSoundCount) releaseSlot(course.trainSounds[k], kit);
    if (k < ResultSoundCount) releaseSlot(result.sounds[k], kit);
    if (k < PlatformRingSlots) {
      releaseSlot(world.rings.mainPlatformRing[k], kit);
      releaseSlot(world.rings.sidePlatformRing[k], kit);
      releaseSlot(world.scenery[k].model, kit);
      world.scenery[k].visible = false;
    }
  }
  releaseSlot(world.course.floorModel, kit);
  releaseSlot(world.course.departurePlatformModel, kit);
}

void runDriving(GameState& game, Kit& kit) {
  // Clicks play out in every phase: paused, stopped at the platform, or still on the way.
  holdClickVolume(game, kit);
  switch (game.run.drivePhase) {
    case DrivePhase::Loading:
      loadCourse(game, kit);
      break;
    case DrivePhase::Running:
      if (game.driving.train.pauseSelection == NotPaused)
        runRunningFrame(game, kit);
      else
        runPausedFrame(game, kit);
      break;
    case DrivePhase::Results:
      runResultScreen(game, kit);
      break;
    case DrivePhase::TutorialEnd:
      runTutorialEnd(game, kit);
      break;
  }
}
