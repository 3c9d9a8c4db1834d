#include "drive/pause_menu.h"

#include "drive/controls.h"
#include "drive/run_freeze.h"
#include "drive/train_sounds.h"
#include "hud/cab_display.h"
#include "state/game_state.h"

namespace {

constexpr int32_t ResumeEntry = 0;
constexpr int32_t QuitEntry = 1;

// The notch click is the menu's own sound; it is played at the chosen volume whatever a running
// frame last did with it.
void playMenuClick(const GameState& game, Kit& kit, PlayMode mode) {
  const SoundHandle click = trainSound(game.resources.course, TrainSound::Notch);
  kit.setSoundVolume(click, masterVolume(game.settings.saveData));
  kit.playSound(click, mode);
}

void resume(GameState& game, Kit& kit) {
  setLeverDeadZone(game, kit, DrivingDeadZone);
  game.driving.train.pauseSelection = NotPaused;
}

// Nothing is scored; the release step at the end of this turn frees the run and cuts its sounds.
void quitRun(GameState& game, Kit& kit) {
  playTrainSound(kit, game.resources.course, TrainSound::Door);
  changeScene(game.scene, SceneId::Splash);
}

}  // namespace

void togglePause(GameState& game, Kit& kit) {
  if (!pressed(game.input, Action::Cancel)) return;
  TrainState& train = game.driving.train;
  if (train.pauseSelection != NotPaused) {
    resume(game, kit);
    return;
  }
  freezeRun(game, kit);
  playMenuClick(game, kit, PlayMode::Background);
  // While the menu is open the stick is read as the front end reads it.
  setLeverDeadZone(game, kit, FrontEndDeadZone);
  train.pauseSelection = ResumeEntry;
}

void runPausedFrame(GameState& game, Kit& kit) {
  TrainState& train = game.driving.train;
  kit.setDrawTarget(BackBuffer);
  kit.setBlendMode(BlendMode::None, 255);
  kit.drawImage(0, 0, game.screens.snapshotScreen, false);

  // The loops run on silently, so that they go on from where they were when the run resumes.
  muteTrainSoundLoops(game, kit);
  kit.setSoundVolume(trainSound(game.resources.course, TrainSound::Notch),
                     masterVolume(game.settings.saveData));

  drawCabDisplay(kit, game.screens.compositionScreen, cabPictures(game.resources.course),
                 game.driving.gauge.shownPressure, game.settings.saveData, train);
  composeCabDisplay(kit, game.screens.deskScreen, game.screens.compositionScreen,
                    game.settings.windowWidth, game.settings.windowHeight);

  if (pressed(game.input, Action::Up)) {
    playMenuClick(game, kit, PlayMode::Background);
    train.pauseSelection = ResumeEntry;
  }
  if (pressed(game.input, Action::Down)) {
    playMenuClick(game, kit, PlayMode::Background);
    train.pauseSelection = QuitEntry;
  }
  if (pressed(game.input, Action::Decide)) {
    // The whole click is heard before the choice is carried out.
    playMenuClick(game, kit, PlayMode::WaitUntilEnd);
    if (train.pauseSelection == ResumeEntry) {
      resume(game, kit);
    } else {
      // The run is over: a Cancel on the same frame must not resume it, which would leave the
      // front end with the driving dead zone.
      quitRun(game, kit);
      return;
    }
  }
  togglePause(game, kit);
}
