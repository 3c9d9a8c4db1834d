/*
 * Gives the benchmarks a scratch working directory and steers the game by writing its state
 * directly, then running one ordinary turn to act on it. A course has to be loaded before turns
 * are driven along it.
 */
#include "bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "app/game.h"
#include "app/release_step.h"

// mkdtemp fills in the X's in place; on failure folder_ stays empty, so the destructor undoes
// nothing.
WorkingFolder::WorkingFolder() {
  std::string name = (std::filesystem::temp_directory_path() / "velmarod-bench-XXXXXX");
  if (mkdtemp(name.data()) == nullptr) {
    std::perror("cannot make a working folder");
    return;
  }
  callerFolder_ = std::filesystem::current_path();
  folder_ = name;
  std::filesystem::current_path(folder_);
}

// Steps back out before deleting; the error codes keep the filesystem calls from throwing here.
WorkingFolder::~WorkingFolder() {
  if (folder_.empty()) return;
  std::error_code ignored;
  std::filesystem::current_path(callerFolder_, ignored);
  std::filesystem::remove_all(folder_, ignored);
}

// Empty when the link cannot be read.
std::string executableFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.parent_path().string();
}

// Separate from the load turn so that LoadFrame can leave the release untimed.
void prepareCourseLoad(GameState& game, Kit& kit, int32_t course) {
  if (game.scene.id == SceneId::Driving) {
    game.scene.leavingScene = SceneId::Driving;
    releaseSceneResources(game, kit);
  }
  game.scene.id = SceneId::Driving;
  game.scene.frameInScene = -10;
  game.run.tutorialStep = NormalRunTutorialStep;
  game.run.courseNumber = course;
  game.run.drivePhase = DrivePhase::Loading;
}

// Reports no failure; callers check drivePhase for Running.
void loadCourse(GameState& game, Kit& kit, int32_t course) {
  prepareCourseLoad(game, kit, course);
  continueLoop(game, kit);
  runTurn(game, kit);
}

// Speed is rewritten before every turn, so changes made during one do not carry over; 0.0 serves
// for warm-up at the platform.
void driveTurn(GameState& game, Kit& kit, double speed) {
  TrainState& train = game.driving.train;
  train.brakeNotch = 0;
  train.powerNotch = 0;
  train.speed = speed;
  continueLoop(game, kit);
  runTurn(game, kit);
}
